#pragma once
// What "Burn Now!" and `velomar-cli burn` share: the layout's rows that are
// burned, and a burn session made for them over the recorder, with the job
// each burn makes from the options chosen.
#include <memory>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "burn/session/BurnSession.h"
#include "layout/CdLayout.h"
#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

namespace velomar::drive {
class BaseDriver;
}

namespace velomar::burn {

// The rows "Burn Now!" burns: the source formats are checked first (message
// 334, which may remove rows), then the checked rows are taken in their
// order. None: message 287 and an empty list.
std::vector<layout::LayoutTrack*> TracksToBurn(layout::CdLayout& cdLayout,
                                               app::MessageBoxPresenter& presenter);

// Track count, CD audio bytes and what the tracks take on the disc.
BurnLayoutSummary SummaryOf(const std::vector<layout::LayoutTrack*>& tracks);

struct BurnAssembly {
    app::Settings& settings;
    app::MessageBoxPresenter& presenter;
    drive::transport::ScsiTransport* transport = nullptr;
    // Null when no driver could be made: the session says so (message 159).
    std::shared_ptr<drive::BaseDriver> driver;
    // The model list, or the recorder itself, says it writes CD-Text.
    bool recorderWritesCdText = false;
    // CD-Text is offered whatever the recorder says: "ForceCDText", or the
    // command line asking for it.
    bool forceCdText = false;
    // The rows burned; they outlive the session.
    std::vector<layout::LayoutTrack*> tracks;
    // Receives every message of the workers; their log lines go to `logTarget`.
    platform::MessageTarget& window;
    platform::MessageTarget* logTarget = nullptr;
    EjectRetry& eject;
    BurnLog* log = nullptr;
    // A window stops the workers without waiting for them and runs the
    // checks' drive commands beside its thread; the command line waits.
    bool stopWithoutWaiting = false;
    DriveCall runOnDrive{};
    // The write speeds the recorder lists, kB/s; empty for the fixed ladder.
    std::vector<std::uint16_t> writeSpeeds{};
};

BurnSessionParts AssembleBurn(BurnAssembly assembly);

}  // namespace velomar::burn
