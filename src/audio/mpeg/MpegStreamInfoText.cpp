#include "audio/mpeg/MpegStreamInfoText.h"

#include <algorithm>

#include "app/Texts.h"
#include "audio/mpeg/MpegStreamTexts.h"
#include "platform/TextUtil.h"

namespace velomar::audio::mpeg {

namespace {

MpegTextNumber VersionName(int versionValue)
{
    switch (versionValue) {
        case kVersion1:
            return kTextVersion1;
        case kVersion2:
            return kTextVersion2;
        case kVersion25:
            return kTextVersion25;
        default:
            return kTextReserved;
    }
}

MpegTextNumber LayerName(std::int32_t layer)
{
    switch (layer) {
        case kLayerI:
            return kTextLayerI;
        case kLayerII:
            return kTextLayerII;
        case kLayerIII:
            return kTextLayerIII;
        default:
            return kTextReserved;
    }
}

MpegTextNumber ModeName(std::int32_t mode)
{
    switch (mode) {
        case kStereo:
            return kTextStereo;
        case kJointStereo:
            return kTextJointStereo;
        case kDualChannel:
            return kTextDualChannel;
        default:
            return kTextSingleChannel;
    }
}

}  // namespace

std::string MpegInfoText(const MpegHeader& first, std::int64_t averageKbps, std::int64_t frames,
                         bool variableBitrate)
{
    const std::int64_t shownFrames = std::max<std::int64_t>(frames, 1);
    std::string text = app::LangString(VersionName(VersionValue(first))) + "\t" +
                       app::LangString(LayerName(first.layer)) + "\n";
    text += app::LangFormat(variableBitrate ? kTextVbrLine : kTextCbrLine, {averageKbps, shownFrames});
    text += app::LangFormat(kTextRateLine,
                            {std::int64_t{SampleRate(first)}, app::LangString(ModeName(first.mode))});
    return std::string(platform::CutUtf8(text, kFormatTextLimit));
}

}  // namespace velomar::audio::mpeg
