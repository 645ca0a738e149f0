#pragma once
// What the burn dialog shows at any moment, kept by the burn session: the
// window draws it, the command line prints the parts it has room for.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "burn/verify/VerifyReport.h"

namespace velomar::burn {

enum class BurnState : int { Options = 0, Preparing = 1, Burning = 2, Failed = 3, Succeeded = 4, Cancelled = 5 };

enum class BurnPage { Options, Progress, Error, Success, Cancelled };

// The steps on the progress page, in their order; Verifying is shown only
// for a burn that is verified (BurnView::verifies).
enum class BurnStage : std::size_t { Normalizing = 0, TableOfContents = 1, TrackData = 2, Closing = 3, Verifying = 4 };
inline constexpr std::size_t kStageCount = 5;

// What each step is called: the raw driver writes the table of contents, the
// MMC driver sends a cue sheet in its place. A window translates the names
// by this, never by the English label.
enum class StageName { Normalizing, WritingTableOfContents, SendingCueSheet, BurningTrackData, ClosingCd, Verifying };

enum class StageMark { None, Current, Done };

struct BurnView {
    BurnPage page = BurnPage::Options;
    std::array<StageName, kStageCount> stageNames{};
    // The names as the command line prints them: English but for the two
    // steps the string table names (167, 620).
    std::array<std::string, kStageCount> stageLabels;
    std::array<StageMark, kStageCount> marks{};
    int barPosition = 0;  // 0 to 100
    std::string progressText;
    std::string errorText;
    std::string successText;  // message 172, or 173 after a simulation
    std::string totalsText;   // message 164
    std::string cancelCaption;
    bool okEnabled = true;
    // Off while stopped workers end: nothing closes the dialog under them.
    bool cancelEnabled = true;
    bool simulating = false;  // the title carries "[Simulation]"
    // The recorder's buffer, percent full, where the recorder reports it.
    std::optional<int> bufferFill;
    // This burn reads the disc back after closing it (VerifyAfterBurn, not
    // a simulation); once it has, what it found, and on success the text
    // "Verified: all N tracks equal".
    bool verifies = false;
    std::optional<verify::VerifyReport> verifyReport;
    std::string verifiedText;

    StageMark Mark(BurnStage stage) const { return marks[static_cast<std::size_t>(stage)]; }
};

// "%s [%s]" of the dialog's title and message 318 while a simulation runs.
std::string BurnDialogTitle(const std::string& title, bool simulating);

}  // namespace velomar::burn
