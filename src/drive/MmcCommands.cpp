/*
 * Sends each drive command by building its CDB with the MmcCdb builders and handing it to the
 * channel through one of three helpers that fix the transfer direction: no data, data in to a
 * caller's buffer, or data out from one. The device's result comes back unchanged. The three
 * commands whose CDB carries a variable buffer length check the span size first. When the size
 * exceeds the field, they return a default result without sending. AudioReadCdb picks the read
 * command by reader type.
 */
#include "drive/MmcCommands.h"

#include <limits>

namespace velomar::drive {

namespace {

// Commands with no transfer go here; the two buffer helpers below differ only in the ScsiCommand
// factory, which sets the direction.
ScsiResult SendNoData(CommandChannel& channel, const Cdb& cdb)
{
    return channel.Execute(ScsiCommand::NoData(cdb.View()));
}

ScsiResult SendIn(CommandChannel& channel, const Cdb& cdb, std::span<std::uint8_t> buffer)
{
    return channel.Execute(ScsiCommand::Read(cdb.View(), buffer));
}

ScsiResult SendOut(CommandChannel& channel, const Cdb& cdb, std::span<const std::uint8_t> buffer)
{
    return channel.Execute(ScsiCommand::Write(cdb.View(), buffer));
}

// A length field the CDB cannot carry is refused before anything is sent.
ScsiResult TooLong()
{
    // A default-constructed result; the channel is never called, so the device sees nothing.
    return ScsiResult{};
}

}  // namespace

ScsiResult TestUnitReady(CommandChannel& channel)
{
    return SendNoData(channel, TestUnitReadyCdb());
}

ScsiResult RequestSense(CommandChannel& channel, std::span<std::uint8_t, kRequestSenseLength> sense)
{
    return SendIn(channel, RequestSenseCdb(), sense);
}

ScsiResult Inquiry(CommandChannel& channel, std::span<std::uint8_t, kInquiryLength> reply)
{
    return SendIn(channel, InquiryCdb(), reply);
}

ScsiResult StartStopUnit(CommandChannel& channel, StartStopAction action)
{
    return SendNoData(channel, StartStopUnitCdb(action));
}

ScsiResult AllowMediumRemoval(CommandChannel& channel)
{
    // Passes false to the prevent/allow builder; this file offers no call that locks the medium.
    return SendNoData(channel, PreventAllowMediumRemovalCdb(false));
}

// The block count and data size are passed as given; nothing here compares them, so they must
// agree.
ScsiResult Write10(CommandChannel& channel, std::int32_t lba, std::uint16_t blocks,
                   std::span<const std::uint8_t> data)
{
    return SendOut(channel, Write10Cdb(lba, blocks), data);
}

ScsiResult SynchronizeCache(CommandChannel& channel)
{
    return SendNoData(channel, SynchronizeCacheCdb());
}

ScsiResult ReadTocCommand(CommandChannel& channel, bool msf, std::span<std::uint8_t, kReadTocLength> reply)
{
    return SendIn(channel, ReadTocCdb(msf), reply);
}

ScsiResult ReadDiscInformation(CommandChannel& channel, std::span<std::uint8_t, kDiscInformationLength> reply)
{
    return SendIn(channel, ReadDiscInformationCdb(), reply);
}

ScsiResult ReadTrackInformation(CommandChannel& channel,
                                std::span<std::uint8_t, kTrackInformationLength> reply)
{
    return SendIn(channel, ReadTrackInformationCdb(), reply);
}

ScsiResult SendOpcInformation(CommandChannel& channel)
{
    return SendNoData(channel, SendOpcInformationCdb());
}

ScsiResult ModeSelect10(CommandChannel& channel, std::span<const std::uint8_t> parameters)
{
    // The parameter list length is a 16-bit CDB field: 65535 bytes at most, so a 65536-byte span
    // is refused.
    if (parameters.size() > std::numeric_limits<std::uint16_t>::max()) {
        return TooLong();
    }
    return SendOut(channel, ModeSelect10Cdb(static_cast<std::uint16_t>(parameters.size())), parameters);
}

ScsiResult ModeSense10(CommandChannel& channel, std::uint8_t pageCode, std::span<std::uint8_t> reply)
{
    // The same 16-bit limit holds for the allocation length; the whole reply span is requested.
    if (reply.size() > std::numeric_limits<std::uint16_t>::max()) {
        return TooLong();
    }
    return SendIn(channel, ModeSense10Cdb(pageCode, static_cast<std::uint16_t>(reply.size())), reply);
}

ScsiResult SendCueSheet(CommandChannel& channel, std::span<const std::uint8_t> cueSheet)
{
    // The cue sheet length takes 24 bits: up to 16777215 bytes are sent, and one more is refused.
    if (cueSheet.size() > 0xFFFFFFu) {
        return TooLong();
    }
    return SendOut(channel, SendCueSheetCdb(static_cast<std::uint32_t>(cueSheet.size())), cueSheet);
}

ScsiResult Blank(CommandChannel& channel, BlankType type)
{
    return SendNoData(channel, BlankCdb(type));
}

ScsiResult PlayAudio12(CommandChannel& channel, std::int32_t startLba, std::uint32_t length)
{
    return SendNoData(channel, PlayAudio12Cdb(startLba, length));
}

ScsiResult SetCdSpeed(CommandChannel& channel, std::uint16_t writeSpeedKbPerSecond)
{
    return SendNoData(channel, SetCdSpeedCdb(writeSpeedKbPerSecond));
}

Cdb AudioReadCdb(ReaderType type, std::int32_t lba, std::uint16_t sectors, std::uint8_t lun)
{
    // There is no default label: the types that do not return here, the eight listed last among
    // them, fall through to READ(10).
    switch (type) {
        case ReaderType::Generic:
            return ReadCdCdb(lba, sectors);
        case ReaderType::Nec:
            return NecReadCdDaCdb(lba, sectors, lun);
        case ReaderType::Plextor:
        case ReaderType::Sony:
            return VendorReadCdDaCdb(lba, sectors, lun);
        case ReaderType::Toshiba:
        case ReaderType::Ibm:
        case ReaderType::Dec:
        case ReaderType::Kodak:
        case ReaderType::Ricoh:
        case ReaderType::Hp:
        case ReaderType::Philips:
        case ReaderType::Yamaha:
            break;
    }
    return Read10Cdb(lba, sectors, lun);
}

ScsiResult ReadCdDa(CommandChannel& channel, ReaderType type, std::int32_t lba, std::uint16_t sectors,
                    std::uint8_t lun, std::span<std::uint8_t> buffer)
{
    // The buffer's size is sent as is; fitting it to the sector count and the chosen command's
    // sector size is the caller's job.
    return SendIn(channel, AudioReadCdb(type, lba, sectors, lun), buffer);
}

}  // namespace velomar::drive
