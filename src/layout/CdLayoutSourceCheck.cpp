// The source check before burning: tracks that are not CD audio's own format
// burn resampled, so the user may drop them first.
#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/CdLayout.h"

namespace velomar::layout {
namespace {

constexpr std::uint32_t kCdSampleRate = 44100;

}  // namespace

SourceCheckResult CdLayout::CheckSourceFormats()
{
    SourceCheckResult result;
    std::string list;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const auto& track = *rows_[row].track;
        if (track.checked && (!track.stereo || track.sampleRate != kCdSampleRate)) {
            result.rows.push_back(row);
            list += app::FormatText("#%d ", {static_cast<std::int64_t>(row + 1)});
        }
    }
    if (result.rows.empty()) {
        return result;
    }
    const auto answer = presenter_.Show(app::LangFormat(app::kTextSourceFormats, {list}),
                                        app::LangString(app::kTextSourceFormatsCaption),
                                        {app::MessageButtons::YesNo, app::MessageIcon::Question});
    if (answer != app::MessageAnswer::Yes) {
        return result;
    }
    for (auto row = result.rows.rbegin(); row != result.rows.rend(); ++row) {
        RemoveRow(*row);
    }
    result.removed = true;
    UpdateTotals();
    Renumber();
    return result;
}

}  // namespace velomar::layout
