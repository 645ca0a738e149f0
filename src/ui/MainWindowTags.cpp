// The main window's Property and Check For New Version commands.
#include "ui/MainWindow.h"

#include "layout/ExactMeasurer.h"
#include "ui/properties/PropertySheet.h"
#include "ui/update/UpdateDialog.h"

namespace velomar::ui {

// The sheet shows the selected track as the layout has it; a length that is
// still an estimate is measured for the sheet first, on a copy.
void MainWindow::ShowProperties()
{
    WaitForMeasurements();
    const auto selected = layout_.FirstSelected();
    if (!selected) {
        return;
    }
    layout::LayoutTrack track = layout_.Track(*selected);
    if (!track.lengthExact && track.kind == layout::TrackKind::UnprobedMpeg) {
        auto measured = track;
        if (layout::MpegTrackMeasurer(static_cast<std::uint32_t>(settings_.mp3DecoderWatchDog))(measured)) {
            track = std::move(measured);
        }
    }
    properties::ShowTrackProperties(track, layout_, services_.presenter, this);
}

void MainWindow::RunUpdateCheck()
{
    update::CheckForNewVersion(this, settings_, services_.paths);
}

}  // namespace velomar::ui
