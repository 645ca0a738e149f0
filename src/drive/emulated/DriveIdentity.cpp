/*
 * Builds the drive's identity and capability replies from DriveTraits: INQUIRY data, the GET
 * CONFIGURATION profile and feature list, the capabilities and write parameters mode pages, and
 * write speed performance descriptors. It also judges a write parameters page in two steps. First
 * come rules every drive keeps, then what the traits allow. The current profile and which features
 * are current follow the optional Disc, so these replies change as media come and go. SettingsOf
 * reads the write type, test write flag and block type back out of a stored page.
 */
#include "drive/emulated/DriveIdentity.h"

#include <algorithm>
#include <string_view>

#include "drive/emulated/Bytes.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::string_view kVendor = "VELOMAR ";
constexpr std::size_t kProductLength = 16;
constexpr std::size_t kRevisionLength = 4;
constexpr std::size_t kInquiryLength = 96;
constexpr std::uint8_t kPageLengthOfWriteParameters = kWriteParametersLength - 2;
constexpr std::size_t kCapabilitiesLength = 28;
constexpr std::size_t kCapabilitiesWithSpeedsLength = 32;
constexpr std::size_t kPerformanceHeaderLength = 8;
constexpr std::size_t kPerformanceDescriptorLength = 16;
constexpr std::uint16_t kAudioPause = 150;

constexpr std::uint16_t kProfileCdRom = 0x0008;
constexpr std::uint16_t kProfileCdR = 0x0009;
constexpr std::uint16_t kProfileCdRw = 0x000A;

// `text` blank-padded to `length`, as INQUIRY fields are.
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text, std::size_t length)
{
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    std::fill_n(start, length, std::uint8_t{' '});
    // The field is blank-filled first and text longer than the field is cut. For example, product
    // "ABC" in 16 bytes becomes ABC followed by 13 spaces. The caller must keep offset plus length
    // inside the vector.
    std::copy_n(text.begin(), std::min(text.size(), length), start);
}

std::uint16_t CurrentProfile(const std::optional<Disc>& disc)
{
    // With no disc no profile is current, so 0 is reported and every profile's current byte below
    // stays 0.
    if (!disc) {
        return 0;
    }
    switch (disc->kind) {
        case MediumKind::CdR:
            return kProfileCdR;
        case MediumKind::CdRw:
            return kProfileCdRw;
        case MediumKind::CdRom:
            break;
    }
    // A CD-ROM breaks out of the switch and ends here.
    return kProfileCdRom;
}

struct Feature {
    std::uint16_t code;
    bool current;
    std::vector<std::uint8_t> body;  // after the 4-byte feature header
};

// Feature 002Eh byte 4: BUF, SAO, raw, test write, CD-RW, R-W, as the drive has them.
std::uint8_t MasteringAbilities(const DriveTraits& traits)
{
    // The three base bits are always set, and the traits add the rest. For example, underrun-free
    // plus session-at-once without test write gives 6Bh.
    std::uint8_t abilities = 0x0B;  // raw, CD-RW, R-W subchannels
    abilities |= traits.underrunFree ? 0x40 : 0x00;
    abilities |= traits.sessionAtOnce ? 0x20 : 0x00;
    abilities |= traits.testWrite ? 0x04 : 0x00;
    return abilities;
}

std::vector<Feature> Features(const std::optional<Disc>& disc, const DriveTraits& traits)
{
    const std::uint16_t profile = CurrentProfile(disc);
    // Mastering is current only for a disc that Writable accepts, which excludes a CD-ROM, a
    // recorded disc and an open session.
    const bool blankWritable = disc && disc->Writable();
    std::vector<std::uint8_t> profiles;
    // Byte by byte rather than one insert of the four: at -O3 GCC 12 warns
    // falsely that such an insert writes into a region of size 0
    // (-Wstringop-overflow).
    for (const std::uint16_t number : {kProfileCdRw, kProfileCdR, kProfileCdRom}) {
        profiles.push_back(static_cast<std::uint8_t>(number >> 8));
        profiles.push_back(static_cast<std::uint8_t>(number));
        // Each profile descriptor is four bytes: the number big-endian, a current flag and a
        // reserved zero.
        profiles.push_back(number == profile ? 1 : 0);
        profiles.push_back(0);
    }
    return {
        {0x0000, true, profiles},
        {0x0001, true, {0, 0, 0, 1, 0, 0, 0, 0}},     // core: SCSI interface
        {0x0002, true, {0x02, 0, 0, 0}},              // morphing: asynchronous events
        {0x0003, true, {0x29, 0, 0, 0}},              // removable medium: tray, eject, lock
        {0x001E, disc.has_value(), {0x01, 0, 0, 0}},  // CD read, with CD-Text
        {0x002E,
         blankWritable,
         {MasteringAbilities(traits), 0x00, 0x09, 0x60}},  // CD mastering, cue sheet up to 2400 bytes
        {0x0103, disc.has_value(), {0x03, 0, 0x01, 0x00}},  // CD external audio play
    };
}

}  // namespace

WriteParametersPage DefaultWriteParameters()
{
    WriteParametersPage page{};
    page[0] = kWriteParametersPage;
    page[1] = kPageLengthOfWriteParameters;
    // The defaults are session-at-once, track mode 4 and block type 0, with an audio pause of 150
    // big-endian in bytes 14-15.
    page[2] = kWriteTypeSessionAtOnce;
    page[3] = 0x04;  // track mode 4
    page[4] = 0x00;  // 2352-byte raw audio blocks
    page[14] = static_cast<std::uint8_t>(kAudioPause >> 8);
    page[15] = static_cast<std::uint8_t>(kAudioPause);
    return page;
}

WriteSettings SettingsOf(const WriteParametersPage& page)
{
    return WriteSettings{static_cast<std::uint8_t>(page[2] & 0x0F), (page[2] & 0x10) != 0,
                         static_cast<std::uint8_t>(page[4] & 0x0F)};
}

std::optional<SenseCode> CheckWriteParameters(std::span<const std::uint8_t> page)
{
    // A set bit 7 in byte 0, a page length above ours, or fewer than 9 bytes is refused. The size
    // test ensures byte 8, the session format, can be read.
    if ((page[0] & 0x80) != 0 || page[1] > kPageLengthOfWriteParameters || page.size() < 9) {
        return kInvalidFieldInParameterList;
    }
    const std::uint8_t writeType = page[2] & 0x0F;
    const std::uint8_t blockType = page[4] & 0x0F;
    const std::uint8_t sessionFormat = page[8];
    // Session-at-once takes type 0, or type 3 for a CD-Text lead-in.
    const bool blockTypeFits = writeType == kWriteTypeSessionAtOnce ? blockType == 0 || blockType == 3
                               : writeType == kWriteTypeRaw         ? blockType >= 1 && blockType <= 3
                                                                    : false;
    // Only session formats 00h, 10h and 20h pass, and any write type other than session-at-once or
    // raw is refused through blockTypeFits.
    if (!blockTypeFits || (sessionFormat != 0x00 && sessionFormat != 0x10 && sessionFormat != 0x20)) {
        return kInvalidFieldInParameterList;
    }
    return std::nullopt;
}

std::optional<SenseCode> CheckWriteParametersFor(const DriveTraits& traits, std::span<const std::uint8_t> page)
{
    if (const auto refused = CheckWriteParameters(page)) {
        return refused;
    }
    const std::uint8_t writeType = page[2] & 0x0F;
    const std::uint8_t blockType = page[4] & 0x0F;
    const bool bufe = (page[2] & 0x40) != 0;
    // Byte 2 bit 6 asks for underrun protection, which needs an underrun-free drive. For example,
    // a session-at-once page with block type 3 is refused by a drive whose CD-Text lead-in is
    // Type0Only, even though the general check let it through.
    const bool refused = (bufe && !traits.underrunFree) ||
                         (writeType == kWriteTypeSessionAtOnce && !traits.sessionAtOnce) ||
                         (writeType == kWriteTypeSessionAtOnce && blockType == 3 &&
                          traits.cdTextLeadIn == CdTextLeadIn::Type0Only);
    return refused ? std::optional(kInvalidFieldInParameterList) : std::nullopt;
}

std::vector<std::uint8_t> InquiryData(const DriveTraits& traits)
{
    std::vector<std::uint8_t> data(kInquiryLength);
    data[0] = 0x05;  // CD/DVD device
    data[1] = 0x80;  // removable medium
    data[2] = 0x05;  // SPC-3
    data[3] = 0x02;  // response data format 2
    // The additional length counts the bytes after byte 4, so 96 - 5 = 91.
    data[4] = static_cast<std::uint8_t>(kInquiryLength - 5);
    Put(data, 8, kVendor, kVendor.size());
    Put(data, 16, traits.product, kProductLength);
    Put(data, 32, traits.revision, kRevisionLength);
    return data;
}

Speeds SpeedsOf(const DriveTraits& traits)
{
    // The current speeds start equal to the maximum ones.
    return Speeds{traits.maximumRead, traits.maximumWrite, traits.maximumRead, traits.maximumWrite};
}

std::uint16_t WriteSpeedFor(const DriveTraits& traits, std::uint32_t asked)
{
    constexpr std::uint16_t kSingleSpeed = 176;
    // The request is capped at the maximum write speed. Without a speed list, the result is at
    // least 176.
    const std::uint32_t wanted = std::min<std::uint32_t>(asked, traits.maximumWrite);
    if (traits.writeSpeeds.empty()) {
        return static_cast<std::uint16_t>(std::max<std::uint32_t>(wanted, kSingleSpeed));
    }
    // The first listed speed not above the request wins, so list order decides the choice. For
    // example, with {7056, 5292, 3528} and 6000 asked, the answer is 5292. When none fits, the
    // last entry is used, which gives 3528 for a request of 1000.
    for (const std::uint16_t speed : traits.writeSpeeds) {
        if (speed <= wanted) {
            return speed;
        }
    }
    return traits.writeSpeeds.back();
}

std::vector<std::uint8_t> CapabilitiesPage(const Speeds& speeds, bool locked, int pageControl,
                                           const DriveTraits& traits)
{
    const std::size_t length = traits.writeSpeeds.empty()
                                   ? kCapabilitiesLength
                                   : kCapabilitiesWithSpeedsLength + 4 * traits.writeSpeeds.size();
    std::vector<std::uint8_t> page(length);
    page[0] = kCapabilitiesPage;
    page[1] = static_cast<std::uint8_t>(length - 2);
    if (pageControl == 1) {
        // The all-zero body reports every field as unchangeable.
        return page;  // nothing here can be changed
    }
    page[2] = 0x03;  // reads CD-R and CD-RW
    page[3] = static_cast<std::uint8_t>(traits.testWrite ? 0x07 : 0x03);  // writes CD-R and CD-RW, test write
    page[4] = static_cast<std::uint8_t>(traits.underrunFree ? 0xC1 : 0x41);  // BUF, multi-session, audio play
    // CD-DA commands, accurate streaming, R-W supported; bit 4: C2 pointers.
    page[5] = static_cast<std::uint8_t>(0x07 | (traits.errorPointers ? 0x10 : 0x00));
    // The lock bit reflects the tray only in the current values, and default and saved values show
    // it clear.
    page[6] =
        static_cast<std::uint8_t>(0x29 | (locked && pageControl == 0 ? 0x02 : 0x00));  // tray, eject, lock
    page[7] = 0x03;  // separate volume and mute
    WriteBig(page, 8, 2, speeds.maximumRead);
    WriteBig(page, 10, 2, 256);  // volume levels
    WriteBig(page, 12, 2, traits.bufferKb);
    // Any page control other than current reports the maximum speeds in place of the current ones.
    const std::uint16_t currentWrite = pageControl == 0 ? speeds.currentWrite : speeds.maximumWrite;
    WriteBig(page, 14, 2, pageControl == 0 ? speeds.currentRead : speeds.maximumRead);
    WriteBig(page, 18, 2, speeds.maximumWrite);
    WriteBig(page, 20, 2, currentWrite);
    if (!traits.writeSpeeds.empty()) {
        WriteBig(page, 28, 2, currentWrite);
        WriteBig(page, 30, 2, static_cast<std::uint32_t>(traits.writeSpeeds.size()));
        for (std::size_t i = 0; i < traits.writeSpeeds.size(); ++i) {
            // The speed sits in the last two bytes of each 4-byte descriptor, and the first two
            // stay zero.
            WriteBig(page, kCapabilitiesWithSpeedsLength + 4 * i + 2, 2, traits.writeSpeeds[i]);
        }
    }
    return page;
}

std::vector<std::uint8_t> WriteParametersFor(const WriteParametersPage& current, int pageControl,
                                             bool underrunFree)
{
    if (pageControl == 1) {
        std::vector<std::uint8_t> changeable(kWriteParametersLength, 0xFF);
        changeable[0] = kWriteParametersPage;
        changeable[1] = kPageLengthOfWriteParameters;
        // The changeable mask allows the write type and test write, and it allows the underrun
        // protection bit only on an underrun-free drive. Every other byte reads FFh.
        changeable[2] = underrunFree ? 0x5F : 0x1F;  // buffer underrun protection, test write, write type
        return changeable;
    }
    // Page control 2 gives the defaults, and 0 or 3 give the page currently in force.
    const WriteParametersPage page = pageControl == 2 ? DefaultWriteParameters() : current;
    return std::vector<std::uint8_t>(page.begin(), page.end());
}

std::vector<std::uint8_t> Configuration(const std::optional<Disc>& disc, std::uint8_t requestType,
                                        std::uint16_t start, const DriveTraits& traits)
{
    std::vector<std::uint8_t> reply(8);
    WriteBig(reply, 6, 2, CurrentProfile(disc));
    for (const Feature& feature : Features(disc, traits)) {
        // Request type 2 returns exactly the feature named by start. Type 1 returns current
        // features from start on, and type 0 returns all of them from start on.
        const bool wanted = requestType == 2 ? feature.code == start
                                             : feature.code >= start && (requestType == 0 || feature.current);
        if (!wanted) {
            continue;
        }
        // 08h sets version 2 for the core feature only. 02h marks every feature persistent, and
        // bit 0 marks it current.
        const std::uint8_t flags = static_cast<std::uint8_t>((feature.code == 0x0001 ? 0x08 : 0x00) | 0x02 |
                                                             (feature.current ? 0x01 : 0x00));
        reply.insert(reply.end(),
                     {static_cast<std::uint8_t>(feature.code >> 8), static_cast<std::uint8_t>(feature.code),
                      flags, static_cast<std::uint8_t>(feature.body.size())});
        reply.insert(reply.end(), feature.body.begin(), feature.body.end());
    }
    // The length field counts everything after its own four bytes.
    WriteBig(reply, 0, 4, static_cast<std::uint32_t>(reply.size() - 4));
    return reply;
}

std::vector<std::uint8_t> WriteSpeedDescriptors(const DriveTraits& traits, std::int32_t capacity)
{
    std::vector<std::uint8_t> reply(kPerformanceHeaderLength);
    for (const std::uint16_t speed : traits.writeSpeeds) {
        const std::size_t offset = reply.size();
        reply.resize(offset + kPerformanceDescriptorLength);
        // Each 16-byte descriptor gives the end LBA, the read speed and one write speed, with its
        // first four bytes zero. A negative capacity is clamped to 0. For example, two speeds give
        // 40 bytes and a length of 36.
        WriteBig(reply, offset + 4, 4, static_cast<std::uint32_t>(std::max(capacity, 0)));  // end LBA
        WriteBig(reply, offset + 8, 4, traits.maximumRead);
        WriteBig(reply, offset + 12, 4, speed);
    }
    WriteBig(reply, 0, 4, static_cast<std::uint32_t>(reply.size() - 4));
    return reply;
}

}  // namespace velomar::drive::emulated
