/*
 * Prints what velomar-cli info found, in one of two forms picked by MakeInfoPrinter: TextPrinter
 * writes labelled lines for people, and JsonPrinter writes one JSON object per line on stdout.
 * Both take the same calls from the command. Playlist comes before a playlist's entries,
 * Unreadable comes when a playlist cannot be read, and Entry comes for each probed file, whose
 * EntryPlace says whether it came from a playlist and at which position. Text output goes through
 * Printable, while JSON paths go through PathField so bytes that are not UTF-8 survive.
 */
#include "cli/InfoPrint.h"
#include "cli/TerminalText.h"

#include "cli/Json.h"

#include <cstdio>

namespace velomar::cli {
namespace {

// UnprobedMpeg and any value not listed here both read as "mp3-estimated".
std::string KindName(layout::TrackKind kind)
{
    switch (kind) {
    case layout::TrackKind::Mpeg:
        return "mp3";
    case layout::TrackKind::Wav:
        return "wav";
    case layout::TrackKind::Flac:
        return "flac";
    case layout::TrackKind::Vorbis:
        return "vorbis";
    case layout::TrackKind::Opus:
        return "opus";
    case layout::TrackKind::UnprobedMpeg:
    default:
        return "mp3-estimated";
    }
}

// The length is taken from the CD byte count, not from the source's own duration: whole seconds
// are cdBytes / kCdBytesPerSecond, truncated, then split into minutes and seconds. For example, a
// byte count worth 225 seconds gives "03:45", or "~03:45" when the length is not exact. Minutes
// past 99 simply print wider.
std::string LengthText(const layout::LayoutTrack& track)
{
    const auto seconds = track.cdBytes / disc::kCdBytesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld", track.lengthExact ? "" : "~",
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

// MPEG probes tell stereo or mono only; the other kinds their count.
std::string ChannelsText(const layout::LayoutTrack& track)
{
    // Sources with more than two channels show their count and are noted as down-mixed.
    if (track.channels > 2) {
        return std::to_string(track.channels) + " (down-mixed to stereo)";
    }
    // The stereo flag covers MPEG probes, and a count of 2 covers the other kinds; anything else,
    // 0 included, reads as mono.
    return track.stereo || track.channels == 2 ? "stereo" : "mono";
}

// Only trailing '\n' and '\r' go, so "x\r\n" becomes "x"; leading and inner line breaks stay.
std::string TrimmedLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The info text is several lines: indent the continuation under the first.
std::string Indented(const std::string& text, const std::string& indent)
{
    std::string out;
    // Trimming first means a final newline does not leave a dangling indent. Each kept '\n' is
    // followed by the indent, so "a\nb" with indent "  " becomes "a\n  b".
    for (char c : TrimmedLineEnd(text)) {
        out += c;
        if (c == '\n') {
            out += indent;
        }
    }
    return out;
}

class TextPrinter final : public InfoPrinter {
public:
    void Playlist(const std::filesystem::path& playlist, std::size_t entries) override
    {
        std::printf("%s: playlist of %zu %s\n", Printable(playlist.string()).c_str(), entries,
                    entries == 1 ? "entry" : "entries");
    }

    void Unreadable(const std::filesystem::path& playlist, const std::string& error) override
    {
        // Unlike the JSON form, an unreadable playlist is reported on stderr.
        std::fprintf(stderr, "%s: %s\n", Printable(playlist.string()).c_str(), Printable(TrimmedLineEnd(error)).c_str());
    }

    void Entry(const ProbedEntry& entry, const EntryPlace& place) override
    {
        // An entry of a playlist is one line of the playlist's report, so its
        // reason stays there in order; a file of the command line fails alone.
        const std::string margin = place.playlist ? "    " : "  ";
        // A failed file named on the command line gets only "path: error" on stderr. A failed
        // playlist entry falls through and stays on stdout under its number.
        if (!entry.track && !place.playlist) {
            std::fprintf(stderr, "%s: %s\n", Printable(entry.path.string()).c_str(), Printable(TrimmedLineEnd(entry.error)).c_str());
            return;
        }
        if (place.playlist) {
            std::printf("  %zu. %s\n", place.position, Printable(entry.path.string()).c_str());
        } else {
            std::printf("%s\n", Printable(entry.path.string()).c_str());
        }
        if (!entry.track) {
            // The 13 extra spaces match the width of "Not added:   ", so continuation lines line
            // up under the value column; "Format:      " below has the same width.
            std::printf("%sNot added:   %s\n", margin.c_str(), Printable(Indented(entry.error, margin + "             ")).c_str());
            return;
        }
        const auto& t = *entry.track;
        const char* m = margin.c_str();
        std::printf("%sTitle:       %s\n", m, Printable(t.title).c_str());
        std::printf("%sArtist:      %s\n", m, Printable(t.artist).c_str());
        std::printf("%sAlbum:       %s\n", m, Printable(t.album).c_str());
        std::printf("%sLength:      %s (%s)\n", m, LengthText(t).c_str(), t.lengthExact ? "measured" : "estimated");
        std::printf("%sCD bytes:    %lld\n", m, static_cast<long long>(t.cdBytes));
        std::printf("%sKind:        %s\n", m, KindName(t.kind).c_str());
        std::printf("%sChannels:    %s\n", m, ChannelsText(t).c_str());
        // The sample count is shown only when the probe gave a positive one.
        if (t.sourceFrames > 0) {
            std::printf("%sSamples:     %llu\n", m, static_cast<unsigned long long>(t.sourceFrames));
        }
        std::printf("%sSample rate: %u Hz\n", m, t.sampleRate);
        std::printf("%sFormat:      %s\n", m, Printable(Indented(t.formatText, margin + "             ")).c_str());
    }
};

// Every call writes one complete object line to stdout, failures included, so a script reads one
// record per line.
class JsonPrinter final : public InfoPrinter {
public:
    void Playlist(const std::filesystem::path& playlist, std::size_t entries) override
    {
        JsonObject object;
        object.Field("playlist", playlist.string()).Field("entries", static_cast<std::int64_t>(entries));
        std::printf("%s\n", object.Text().c_str());
    }

    void Unreadable(const std::filesystem::path& playlist, const std::string& error) override
    {
        JsonObject object;
        object.PathField("playlist", playlist).Field("error", TrimmedLineEnd(error));
        std::printf("%s\n", object.Text().c_str());
    }

    void Entry(const ProbedEntry& entry, const EntryPlace& place) override
    {
        JsonObject object;
        object.PathField("path", entry.path);
        if (place.playlist) {
            object.PathField("playlist", *place.playlist)
                .Field("entry", static_cast<std::int64_t>(place.position));
        }
        // A failed entry carries "error" in place of every track field.
        if (!entry.track) {
            object.Field("error", TrimmedLineEnd(entry.error));
        } else {
            const auto& t = *entry.track;
            // "kind" is the enum's numeric value, not KindName's word. "length" is the same text
            // the text form shows, "~" included.
            object.Field("title", t.title)
                .Field("artist", t.artist)
                .Field("album", t.album)
                .Field("cdBytes", t.cdBytes)
                .Field("length", LengthText(t))
                .Field("lengthExact", t.lengthExact)
                .Field("kind", static_cast<std::int64_t>(t.kind))
                .Field("stereo", t.stereo)
                .Field("channels", static_cast<std::int64_t>(t.channels))
                .Field("samples", static_cast<std::int64_t>(t.sourceFrames))
                .Field("sampleRate", static_cast<std::int64_t>(t.sampleRate))
                .Field("formatText", t.formatText);
        }
        std::printf("%s\n", object.Text().c_str());
    }
};

}  // namespace

// Text is the default; only json true picks the JSON form.
std::unique_ptr<InfoPrinter> MakeInfoPrinter(bool json)
{
    if (json) {
        return std::make_unique<JsonPrinter>();
    }
    return std::make_unique<TextPrinter>();
}

}  // namespace velomar::cli
