/*
 * Reads ReplayGain track and album gains and peaks from a file's tags, falling back to R128 gains.
 * ReadReplayGainTags chooses either the Vorbis comments of a comment file or the ID3v2 TXXX frames
 * and APE items of an MP3. Each reader hands GainsFrom a lookup from an upper-case key to its
 * text. GainsFrom turns the texts into numbers through the three public parsers, which reject
 * figures beyond the limits above. A missing or unreadable value ends as an absent gain or peak,
 * never as an error.
 */
#include "tags/ReplayGainTags.h"

#include <taglib/apetag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "tags/CommentFiles.h"

namespace velomar::tags {

namespace {

// R128 gains aim at EBU R128's -23 LUFS.
constexpr double kR128Reference = -23.0;
// No tool writes a gain beyond these; a larger figure is a damaged tag.
constexpr double kLargestGainDb = 60.0;
constexpr double kLargestPeak = 10.0;

std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::optional<double> WholeNumber(std::string_view text)
{
    // from_chars takes no leading '+', so it is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    // The figure must fill the whole text and be finite: "-6.5" gives -6.5, while "-6.5x", "inf"
    // and "nan" give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Key (upper case) to text, whatever kind of tag holds it.
template <typename Lookup>
ReplayGainTags GainsFrom(const Lookup& lookup)
{
    ReplayGainTags tags;
    // For track and for album, the ReplayGain gain is tried first, and the R128 gain only when
    // that one is missing or rejected. Without either gain the peak is not read and the result is
    // empty. A bad peak leaves the gain with no peak.
    const auto take = [&](std::string_view gainKey, std::string_view peakKey, std::string_view r128Key) {
        std::optional<double> gain;
        if (const auto text = lookup(gainKey)) {
            gain = ParseGainText(*text);
        }
        if (!gain) {
            if (const auto text = lookup(r128Key)) {
                gain = ParseR128GainText(*text);
            }
        }
        if (!gain) {
            return std::optional<TaggedGain>();
        }
        const auto peakText = lookup(peakKey);
        return std::optional<TaggedGain>(TaggedGain{*gain, peakText ? ParsePeakText(*peakText) : std::nullopt});
    };
    tags.track = take("REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK", "R128_TRACK_GAIN");
    tags.album = take("REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_PEAK", "R128_ALBUM_GAIN");
    return tags;
}

ReplayGainTags MpegGains(const std::filesystem::path& file)
{
    TagLib::MPEG::File mpeg(file.c_str(), false);
    if (!mpeg.isValid()) {
        return {};
    }
    TagLib::ID3v2::Tag* v2 = mpeg.hasID3v2Tag() ? mpeg.ID3v2Tag() : nullptr;
    TagLib::APE::Tag* ape = mpeg.hasAPETag() ? mpeg.APETag() : nullptr;
    // Tools write the TXXX descriptions in either case.
    return GainsFrom([&](std::string_view key) -> std::optional<std::string> {
        if (v2 != nullptr) {
            for (TagLib::ID3v2::Frame* frame : v2->frameList("TXXX")) {
                auto* text = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame);
                // The description is upper-cased before comparing, so "replaygain_track_gain"
                // matches. fieldList()[1] is the value, since field 0 is the description, and a
                // frame with no value is passed over.
                if (text != nullptr && Upper(text->description().to8Bit(true)) == key &&
                    text->fieldList().size() > 1) {
                    return text->fieldList()[1].to8Bit(true);
                }
            }
        }
        if (ape != nullptr) {
            const auto& items = ape->itemListMap();
            for (auto it = items.begin(); it != items.end(); ++it) {
                // APE keys are compared in upper case as well; when both tags hold a key, the
                // ID3v2 frame wins.
                if (Upper(it->first.to8Bit(true)) == key) {
                    return it->second.toString().to8Bit(true);
                }
            }
        }
        return std::nullopt;
    });
}

ReplayGainTags CommentGains(const std::filesystem::path& file)
{
    const auto opened = OpenCommentFile(file);
    if (!opened || opened->comment == nullptr) {
        return {};
    }
    // TagLib keeps comment field names in upper case.
    const auto& fields = opened->comment->fieldListMap();
    return GainsFrom([&](std::string_view key) -> std::optional<std::string> {
        // The key is looked up as given, already in upper case. Only the first value of a field is
        // used, and a field with no value counts as missing.
        const auto found = fields.find(TagLib::String(std::string(key)));
        if (found == fields.end() || found->second.isEmpty()) {
            return std::nullopt;
        }
        return found->second.front().to8Bit(true);
    });
}

}  // namespace

std::optional<double> ParseGainText(std::string_view text)
{
    text = Trim(text);
    // A trailing "dB" in any case is dropped along with the spaces before it. " -6.52 dB" gives
    // -6.52, "+3.1DB" gives 3.1, and "-75 dB" gives nothing, being beyond 60.
    if (text.size() >= 2 && Upper(std::string(text.substr(text.size() - 2))) == "DB") {
        text = Trim(text.substr(0, text.size() - 2));
    }
    const auto gain = WholeNumber(text);
    return gain && std::fabs(*gain) <= kLargestGainDb ? gain : std::nullopt;
}

std::optional<double> ParsePeakText(std::string_view text)
{
    const auto peak = WholeNumber(Trim(text));
    // A peak must be above 0 and at most 10: "0.98" passes, while "0" and "12" do not.
    return peak && *peak > 0 && *peak <= kLargestPeak ? peak : std::nullopt;
}

std::optional<double> ParseR128GainText(std::string_view text)
{
    text = Trim(text);
    if (text.find('.') != std::string_view::npos) {
        return std::nullopt;  // a Q7.8 figure is a whole number
    }
    const auto steps = WholeNumber(text);
    // The value is a signed 16-bit count of 1/256 dB steps, so "-512" is -2 dB before the shift
    // below.
    if (!steps || *steps < -32768 || *steps > 32767) {
        return std::nullopt;
    }
    // Adding kReplayGainReference + 23 moves the gain from the -23 LUFS reference to ReplayGain's,
    // so "-512" gives -2 plus that difference.
    return *steps / 256.0 + (kReplayGainReference - kR128Reference);
}

ReplayGainTags ReadReplayGainTags(const std::filesystem::path& file)
{
    // A damaged tag must not stop a burn: the file is measured instead.
    try {
        // Only HasCommentTags decides which reader is used; any exception gives empty gains.
        return HasCommentTags(file) ? CommentGains(file) : MpegGains(file);
    } catch (...) {
        return {};
    }
}

}  // namespace velomar::tags
