/*
 * Turns per-mille and elapsed time into the window's texts, estimating the whole job by scaling
 * elapsed time up to 1000 per-mille.
 */
#include "import/extract/ExtractProgress.h"

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::import {
namespace {

std::string MinutesAndSeconds(app::TextId message, std::int64_t milliseconds)
{
    const std::int64_t seconds = milliseconds / 1000;
    return app::LangFormat(message, {seconds / 60, seconds % 60});
}

}  // namespace

int PerMille(std::int64_t done, std::int64_t total)
{
    // A total of zero or less counts as finished.
    if (total <= 0) {
        return 1000;
    }
    return static_cast<int>(done * 1000 / total);
}

ExtractProgressTexts ProgressTexts(int perMille, std::int64_t elapsedMilliseconds)
{
    ExtractProgressTexts texts;
    texts.elapsed = MinutesAndSeconds(app::kTextElapsedFormat, elapsedMilliseconds);
    if (perMille > 0) {
        // 250 per-mille after 60000 ms estimates 240000 ms, 4 minutes 0 seconds in all.
        texts.estimated = MinutesAndSeconds(app::kTextEstimatedFormat, elapsedMilliseconds * 1000 / perMille);
    }
    texts.barPosition = perMille / 10;
    // 457 gives bar position 45 and "45.7%".
    texts.barText = app::FormatText("%d.%d%%", {std::int64_t{perMille / 10}, std::int64_t{perMille % 10}});
    return texts;
}

}  // namespace velomar::import
