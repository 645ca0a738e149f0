#include "drive/emulated/DriveIdentity.h"

#include <algorithm>
#include <string_view>

#include "drive/emulated/Bytes.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::string_view kVendor = "VELOMAR ";
constexpr std::string_view kProduct = "IMAGE RECORDER  ";
constexpr std::string_view kRevision = "1.0 ";
constexpr std::size_t kInquiryLength = 96;
constexpr std::uint8_t kPageLengthOfWriteParameters = kWriteParametersLength - 2;
constexpr std::size_t kCapabilitiesLength = 28;
constexpr std::uint16_t kAudioPause = 150;

constexpr std::uint16_t kProfileCdRom = 0x0008;
constexpr std::uint16_t kProfileCdR = 0x0009;
constexpr std::uint16_t kProfileCdRw = 0x000A;

void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::uint16_t CurrentProfile(const std::optional<Disc>& disc)
{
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
    return kProfileCdRom;
}

struct Feature {
    std::uint16_t code;
    bool current;
    std::vector<std::uint8_t> body;  // after the 4-byte feature header
};

std::vector<Feature> Features(const std::optional<Disc>& disc, bool underrunFree)
{
    const std::uint16_t profile = CurrentProfile(disc);
    const bool blankWritable = disc && disc->Writable();
    std::vector<std::uint8_t> profiles;
    for (const std::uint16_t number : {kProfileCdRw, kProfileCdR, kProfileCdRom}) {
        profiles.insert(profiles.end(),
                        {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number),
                         static_cast<std::uint8_t>(number == profile ? 1 : 0), 0});
    }
    return {
        {0x0000, true, profiles},
        {0x0001, true, {0, 0, 0, 1, 0, 0, 0, 0}},     // core: SCSI interface
        {0x0002, true, {0x02, 0, 0, 0}},              // morphing: asynchronous events
        {0x0003, true, {0x29, 0, 0, 0}},              // removable medium: tray, eject, lock
        {0x001E, disc.has_value(), {0x01, 0, 0, 0}},  // CD read, with CD-Text
        {0x002E,
         blankWritable,
         {static_cast<std::uint8_t>(underrunFree ? 0x6F : 0x2F), 0x00, 0x09,
          0x60}},  // CD mastering: BUF SAO raw test CD-RW R-W, cue sheet up to 2400 bytes
        {0x0103, disc.has_value(), {0x03, 0, 0x01, 0x00}},  // CD external audio play
    };
}

}  // namespace

WriteParametersPage DefaultWriteParameters()
{
    WriteParametersPage page{};
    page[0] = kWriteParametersPage;
    page[1] = kPageLengthOfWriteParameters;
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
    if ((page[0] & 0x80) != 0 || page[1] > kPageLengthOfWriteParameters || page.size() < 9) {
        return kInvalidFieldInParameterList;
    }
    const std::uint8_t writeType = page[2] & 0x0F;
    const std::uint8_t blockType = page[4] & 0x0F;
    const std::uint8_t sessionFormat = page[8];
    const bool blockTypeFits = writeType == kWriteTypeSessionAtOnce ? blockType == 0
                               : writeType == kWriteTypeRaw         ? blockType >= 1 && blockType <= 3
                                                                    : false;
    if (!blockTypeFits || (sessionFormat != 0x00 && sessionFormat != 0x10 && sessionFormat != 0x20)) {
        return kInvalidFieldInParameterList;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> InquiryData()
{
    std::vector<std::uint8_t> data(kInquiryLength);
    data[0] = 0x05;  // CD/DVD device
    data[1] = 0x80;  // removable medium
    data[2] = 0x05;  // SPC-3
    data[3] = 0x02;  // response data format 2
    data[4] = static_cast<std::uint8_t>(kInquiryLength - 5);
    Put(data, 8, kVendor);
    Put(data, 16, kProduct);
    Put(data, 32, kRevision);
    return data;
}

std::vector<std::uint8_t> CapabilitiesPage(const Speeds& speeds, bool locked, int pageControl, bool underrunFree)
{
    std::vector<std::uint8_t> page(kCapabilitiesLength);
    page[0] = kCapabilitiesPage;
    page[1] = kCapabilitiesLength - 2;
    if (pageControl == 1) {
        return page;  // nothing here can be changed
    }
    page[2] = 0x03;  // reads CD-R and CD-RW
    page[3] = 0x07;  // writes CD-R and CD-RW, test write
    page[4] = static_cast<std::uint8_t>(underrunFree ? 0xC1 : 0x41);  // BUF, multi-session, audio play
    page[5] = 0x13;  // CD-DA commands, accurate streaming, R-W supported
    page[6] =
        static_cast<std::uint8_t>(0x29 | (locked && pageControl == 0 ? 0x02 : 0x00));  // tray, eject, lock
    page[7] = 0x03;  // separate volume and mute
    WriteBig(page, 8, 2, speeds.maximumRead);
    WriteBig(page, 10, 2, 256);   // volume levels
    WriteBig(page, 12, 2, 2048);  // buffer, kB
    WriteBig(page, 14, 2, pageControl == 0 ? speeds.currentRead : speeds.maximumRead);
    WriteBig(page, 18, 2, speeds.maximumWrite);
    WriteBig(page, 20, 2, pageControl == 0 ? speeds.currentWrite : speeds.maximumWrite);
    return page;
}

std::vector<std::uint8_t> WriteParametersFor(const WriteParametersPage& current, int pageControl,
                                             bool underrunFree)
{
    if (pageControl == 1) {
        std::vector<std::uint8_t> changeable(kWriteParametersLength, 0xFF);
        changeable[0] = kWriteParametersPage;
        changeable[1] = kPageLengthOfWriteParameters;
        changeable[2] = underrunFree ? 0x5F : 0x1F;  // buffer underrun protection, test write, write type
        return changeable;
    }
    const WriteParametersPage page = pageControl == 2 ? DefaultWriteParameters() : current;
    return std::vector<std::uint8_t>(page.begin(), page.end());
}

std::vector<std::uint8_t> Configuration(const std::optional<Disc>& disc, std::uint8_t requestType,
                                        std::uint16_t start, bool underrunFree)
{
    std::vector<std::uint8_t> reply(8);
    WriteBig(reply, 6, 2, CurrentProfile(disc));
    for (const Feature& feature : Features(disc, underrunFree)) {
        const bool wanted = requestType == 2 ? feature.code == start
                                             : feature.code >= start && (requestType == 0 || feature.current);
        if (!wanted) {
            continue;
        }
        const std::uint8_t flags = static_cast<std::uint8_t>((feature.code == 0x0001 ? 0x08 : 0x00) | 0x02 |
                                                             (feature.current ? 0x01 : 0x00));
        reply.insert(reply.end(),
                     {static_cast<std::uint8_t>(feature.code >> 8), static_cast<std::uint8_t>(feature.code),
                      flags, static_cast<std::uint8_t>(feature.body.size())});
        reply.insert(reply.end(), feature.body.begin(), feature.body.end());
    }
    WriteBig(reply, 0, 4, static_cast<std::uint32_t>(reply.size() - 4));
    return reply;
}

}  // namespace velomar::drive::emulated
