/*
 * Assembles the info text from the first frame's header and measured totals. Version and layer
 * names come from text ids, the bit-rate and sample-rate lines are filled through LangFormat, and
 * the whole text is cut to kFormatTextLimit bytes. Unknown versions and layers show as reserved.
 */
#include "audio/mpeg/MpegStreamInfoText.h"

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/TextUtil.h"

namespace velomar::audio::mpeg {

namespace {

app::TextId VersionName(int versionValue)
{
    switch (versionValue) {
        case kVersion1:
            return app::kTextVersion1;
        case kVersion2:
            return app::kTextVersion2;
        case kVersion25:
            return app::kTextVersion25;
        default:
            return app::kTextReserved;
    }
}

app::TextId LayerName(std::int32_t layer)
{
    switch (layer) {
        case kLayerI:
            return app::kTextLayerI;
        case kLayerII:
            return app::kTextLayerII;
        case kLayerIII:
            return app::kTextLayerIII;
        default:
            return app::kTextReserved;
    }
}

app::TextId ModeName(std::int32_t mode)
{
    switch (mode) {
        case kStereo:
            return app::kTextStereo;
        case kJointStereo:
            return app::kTextJointStereo;
        case kDualChannel:
            return app::kTextDualChannel;
        default:
            // The mode is two bits wide, so a decoded header reaches this branch only with
            // kSingleChannel.
            return app::kTextSingleChannel;
    }
}

}  // namespace

std::string MpegInfoText(const MpegHeader& first, std::int64_t averageKbps, std::int64_t frames,
                         bool variableBitrate)
{
    // Negative counts are shown as 1 as well.
    const std::int64_t shownFrames = std::max<std::int64_t>(frames, 1);
    std::string text = app::LangString(VersionName(VersionValue(first))) + "\t" +
                       app::LangString(LayerName(first.layer)) + "\n";
    // variableBitrate only chooses the template; both lines get the same average rate and frame
    // count.
    text +=
        app::LangFormat(variableBitrate ? app::kTextVbrLine : app::kTextCbrLine, {averageKbps, shownFrames});
    text += app::LangFormat(app::kTextRateLine,
                            {std::int64_t{SampleRate(first)}, app::LangString(ModeName(first.mode))});
    // The limit applies to the joined lines, so the last line is the one that may be cut short.
    return std::string(platform::CutUtf8(text, kFormatTextLimit));
}

}  // namespace velomar::audio::mpeg
