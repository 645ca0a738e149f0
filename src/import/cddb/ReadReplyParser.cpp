#include "import/cddb/CddbReply.h"
#include "import/cddb/CddbText.h"
#include "import/cddb/ReplyParsers.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <map>

namespace velomar::import::cddb {

namespace {

constexpr int kEntryFollows = 210;
// A title continued over many lines is kept up to this many bytes before it
// is trimmed and cut to its field's limit.
constexpr std::size_t kJoinedTitleLimit = 4096;

void AppendLimited(std::string& joined, std::string_view part)
{
    if (joined.size() < kJoinedTitleLimit) {
        joined.append(part.substr(0, kJoinedTitleLimit - joined.size()));
    }
}

// The value after the first "="; empty when the line has none.
std::optional<std::string_view> ValueOf(std::string_view line)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(equals + 1);
}

// The number written after "TTITLE": decimal digits that fit 32 bits.
std::optional<std::int32_t> TrackNumberOf(std::string_view afterKeyword)
{
    std::int32_t number = 0;
    const auto [end, error] =
        std::from_chars(afterKeyword.data(), afterKeyword.data() + afterKeyword.size(), number);
    if (error != std::errc{} || end == afterKeyword.data() || afterKeyword.front() == '-') {
        return std::nullopt;
    }
    return number;
}

// Collects the titles as the lines come; a keyword that comes again continues
// its value, as the CDDB format splits long values over several lines.
class TitleCollector {
public:
    explicit TitleCollector(int trackCount) : trackCount_(trackCount) {}

    void DiscTitle(std::string_view value)
    {
        if (!discTitle_) {
            discTitle_.emplace();
        }
        AppendLimited(*discTitle_, value);
    }
    void TrackTitle(std::int32_t number, std::string_view value)
    {
        if (number >= trackCount_) {
            return;
        }
        const auto [position, added] = trackIndex_.try_emplace(number, rawTracks_.size());
        if (added) {
            rawTracks_.push_back({number, {}});
        }
        AppendLimited(rawTracks_[position->second].title, value);
    }

    CddbDiscTitles Titles() const
    {
        CddbDiscTitles titles;
        if (discTitle_) {
            titles.discTitle = Limited(Trim(*discTitle_), kDiscTitleLimit);
        }
        for (const auto& track : rawTracks_) {
            titles.tracks.push_back({track.number, Limited(Trim(track.title), kNameLimit)});
        }
        return titles;
    }

private:
    int trackCount_;
    std::optional<std::string> discTitle_;
    std::vector<CddbTrackTitle> rawTracks_;
    std::map<std::int32_t, std::size_t> trackIndex_;
};

}  // namespace

ParsedRead ParseReadReply(std::string_view reply, int trackCount)
{
    ParsedRead parsed;
    const auto body = FindCddbBody(reply);
    if (!body) {
        return parsed;
    }
    parsed.statusCode = body->statusCode;
    if (body->statusCode != kEntryFollows) {
        return parsed;
    }
    TitleCollector collector(trackCount);
    std::string year;
    std::string genre;
    LineReader lines(body->text);
    lines.Next();  // the status line
    parsed.cutShort = true;
    while (const auto line = lines.Next()) {
        if (line->starts_with('.')) {
            parsed.cutShort = false;
            break;
        }
        const auto value = ValueOf(*line);
        if (line->empty() || line->starts_with('#') || !value) {
            continue;
        }
        if (line->starts_with("DTITLE")) {
            collector.DiscTitle(*value);
        } else if (line->starts_with("DYEAR=")) {
            year = std::string(platform::CutUtf8(*value, kNameLimit));
        } else if (line->starts_with("DGENRE=")) {
            genre = std::string(platform::CutUtf8(*value, kNameLimit));
        } else if (line->starts_with("TTITLE")) {
            if (const auto number = TrackNumberOf(line->substr(6))) {
                collector.TrackTitle(*number, *value);
            }
        }
    }
    parsed.titles = collector.Titles();
    parsed.titles.year = std::move(year);
    parsed.titles.genre = std::move(genre);
    return parsed;
}

}  // namespace velomar::import::cddb
