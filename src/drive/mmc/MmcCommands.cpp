/*
 * Pairs each CDB builder of MmcCdb with a data direction and a buffer, passes both to
 * CommandChannel::Execute, and returns the device's result unchanged. Three helpers set the
 * direction: no data, device to host into a writable span, and host to device from a read-only
 * span. Fixed-extent spans tie each reply buffer to the allocation length its CDB announces.
 * Commands with a variable length first check that the buffer size fits the CDB's length field.
 * Audio reads choose among four CDB layouts by reader type.
 */
#include "drive/mmc/MmcCommands.h"

#include <limits>

namespace velomar::drive::mmc {

namespace {

transport::ScsiResult SendNoData(transport::CommandChannel& channel, const Cdb& cdb)
{
    return channel.Execute(transport::ScsiCommand::NoData(cdb.View()));
}

// The span is passed as given, and the CDB carries its own allocation length, so callers must keep
// the two in agreement.
transport::ScsiResult SendIn(transport::CommandChannel& channel, const Cdb& cdb, std::span<std::uint8_t> buffer)
{
    return channel.Execute(transport::ScsiCommand::Read(cdb.View(), buffer));
}

transport::ScsiResult SendOut(transport::CommandChannel& channel, const Cdb& cdb, std::span<const std::uint8_t> buffer)
{
    return channel.Execute(transport::ScsiCommand::Write(cdb.View(), buffer));
}

// A length field the CDB cannot carry is refused before anything is sent.
transport::ScsiResult TooLong()
{
    // Nothing reaches the device; the caller gets a default-constructed result in place of the
    // drive's.
    return transport::ScsiResult{};
}

}  // namespace

transport::ScsiResult TestUnitReady(transport::CommandChannel& channel)
{
    return SendNoData(channel, TestUnitReadyCdb());
}

// The span's extent equals kRequestSenseLength, the value RequestSenseCdb writes into byte 4.
transport::ScsiResult RequestSense(transport::CommandChannel& channel, std::span<std::uint8_t, kRequestSenseLength> sense)
{
    return SendIn(channel, RequestSenseCdb(), sense);
}

transport::ScsiResult Inquiry(transport::CommandChannel& channel, std::span<std::uint8_t, kInquiryLength> reply)
{
    return SendIn(channel, InquiryCdb(), reply);
}

transport::ScsiResult StartStopUnit(transport::CommandChannel& channel, StartStopAction action)
{
    return SendNoData(channel, StartStopUnitCdb(action));
}

// Only the allow form is offered: PreventAllowMediumRemovalCdb(false) leaves the Prevent bit
// clear. Eject sends it before the eject itself.
transport::ScsiResult AllowMediumRemoval(transport::CommandChannel& channel)
{
    return SendNoData(channel, PreventAllowMediumRemovalCdb(false));
}

transport::ScsiResult Write10(transport::CommandChannel& channel, std::int32_t lba, std::uint16_t blocks,
                   std::span<const std::uint8_t> data)
{
    return SendOut(channel, Write10Cdb(lba, blocks), data);
}

transport::ScsiResult SynchronizeCache(transport::CommandChannel& channel)
{
    return SendNoData(channel, SynchronizeCacheCdb());
}

// msf sets the MSF bit in byte 1, choosing MSF or LBA addresses in the reply's entries.
transport::ScsiResult ReadTocCommand(transport::CommandChannel& channel, bool msf, std::span<std::uint8_t, kReadTocLength> reply)
{
    return SendIn(channel, ReadTocCdb(msf), reply);
}

transport::ScsiResult ReadAtip(transport::CommandChannel& channel, std::span<std::uint8_t, kAtipLength> reply)
{
    return SendIn(channel, ReadAtipCdb(), reply);
}

transport::ScsiResult GetWriteSpeeds(transport::CommandChannel& channel,
                                     std::span<std::uint8_t, kWriteSpeedsReplyLength> reply)
{
    return SendIn(channel, GetWriteSpeedsCdb(), reply);
}

transport::ScsiResult ReadDiscInformation(transport::CommandChannel& channel, std::span<std::uint8_t, kDiscInformationLength> reply)
{
    return SendIn(channel, ReadDiscInformationCdb(), reply);
}

transport::ScsiResult ReadTrackInformation(transport::CommandChannel& channel,
                                std::span<std::uint8_t, kTrackInformationLength> reply)
{
    return SendIn(channel, ReadTrackInformationCdb(), reply);
}

transport::ScsiResult SendOpcInformation(transport::CommandChannel& channel)
{
    return SendNoData(channel, SendOpcInformationCdb());
}

// The parameter list length of MODE SELECT(10) is a 16-bit field, so at most 65535 bytes can be
// sent.
transport::ScsiResult ModeSelect10(transport::CommandChannel& channel, std::span<const std::uint8_t> parameters)
{
    if (parameters.size() > std::numeric_limits<std::uint16_t>::max()) {
        return TooLong();
    }
    return SendOut(channel, ModeSelect10Cdb(static_cast<std::uint16_t>(parameters.size())), parameters);
}

transport::ScsiResult ModeSense10(transport::CommandChannel& channel, std::uint8_t pageCode, std::span<std::uint8_t> reply)
{
    if (reply.size() > std::numeric_limits<std::uint16_t>::max()) {
        return TooLong();
    }
    return SendIn(channel, ModeSense10Cdb(pageCode, static_cast<std::uint16_t>(reply.size())), reply);
}

// SEND CUE SHEET carries its size in 24 bits (bytes 6-8), so the limit is 16777215 bytes.
transport::ScsiResult SendCueSheet(transport::CommandChannel& channel, std::span<const std::uint8_t> cueSheet)
{
    if (cueSheet.size() > 0xFFFFFFu) {
        return TooLong();
    }
    return SendOut(channel, SendCueSheetCdb(static_cast<std::uint32_t>(cueSheet.size())), cueSheet);
}

// BlankCdb sets Immed, so the drive reports status once the command is accepted and the erase
// continues afterwards.
transport::ScsiResult Blank(transport::CommandChannel& channel, BlankType type)
{
    return SendNoData(channel, BlankCdb(type));
}

// The read speed always goes out as FFFFh, the drive's maximum; only the write speed comes from
// the caller.
transport::ScsiResult SetCdSpeed(transport::CommandChannel& channel, std::uint16_t writeSpeedKbPerSecond)
{
    return SendNoData(channel, SetCdSpeedCdb(writeSpeedKbPerSecond));
}

// Generic readers get MMC READ CD with a 32-bit address, and lun is not used. NEC readers get D4h,
// Plextor and Sony readers get D8h, and every other listed type leaves the switch and gets
// READ(10) with the LUN in byte 1. A value outside the listed enumerators also reaches READ(10).
Cdb AudioReadCdb(transport::ReaderType type, std::int32_t lba, std::uint16_t sectors, std::uint8_t lun)
{
    switch (type) {
        case transport::ReaderType::Generic:
            return ReadCdCdb(lba, sectors);
        case transport::ReaderType::Nec:
            return NecReadCdDaCdb(lba, sectors, lun);
        case transport::ReaderType::Plextor:
        case transport::ReaderType::Sony:
            return VendorReadCdDaCdb(lba, sectors, lun);
        case transport::ReaderType::Toshiba:
        case transport::ReaderType::Ibm:
        case transport::ReaderType::Dec:
        case transport::ReaderType::Kodak:
        case transport::ReaderType::Ricoh:
        case transport::ReaderType::Hp:
        case transport::ReaderType::Philips:
        case transport::ReaderType::Yamaha:
            break;
    }
    return Read10Cdb(lba, sectors, lun);
}

// The buffer is passed as given; its size is not derived from sectors here.
transport::ScsiResult ReadCdDa(transport::CommandChannel& channel, transport::ReaderType type, std::int32_t lba, std::uint16_t sectors,
                    std::uint8_t lun, std::span<std::uint8_t> buffer)
{
    return SendIn(channel, AudioReadCdb(type, lba, sectors, lun), buffer);
}

}  // namespace velomar::drive::mmc
