#pragma once
// The options dialog's OK without pixels: the checks that keep the dialog
// open, then the changes in their order: the track list repainted, the mini
// player told (1252), the writer values, the transport, the driver and the
// device pane, the settings file, "device.txt". Cancel never comes here, so
// it changes and writes nothing.
#include <optional>

#include "app/OptionsValues.h"
#include "app/Settings.h"
#include "drive/discovery/SetupRecorder.h"
#include "platform/AppPaths.h"

namespace velomar::app {
class MessageBoxPresenter;
}

namespace velomar::drive::discovery {

// The windows that paint with the options' colours.
class OptionsRepaint {
public:
    virtual ~OptionsRepaint() = default;
    // "BackgroundColor" or "textColor" changed: the list repaints, erased.
    virtual void RepaintTrackList() = 0;
    // "songNameColor" or "timeColor" changed: message 1252 to the mini
    // player, when it is open.
    virtual void RepaintPlayer() = 0;
};

enum class OptionsOutcome {
    // Everything applied and written.
    Applied,
    // Applied, but a writer could not be selected or its driver not made;
    // the settings were written.
    AppliedWithoutWriter,
    // The new transport could not be set up: the old one stays with its
    // settings, and nothing was written.
    TransportKept,
    // Applied, but the settings file could not be written (said to the user).
    NotWritten,
};

class OptionsApply {
public:
    OptionsApply(Recorder& recorder, OptionsRepaint& repaint, app::MessageBoxPresenter& presenter,
                 platform::AppPaths paths);

    // Before anything is applied: a value that may not be stored, or a drive
    // change while the drive is busy (message 165), is said and named; the
    // dialog stays open on that field.
    std::optional<app::OptionsField> Check(const app::Settings& opened, const app::Settings& edited,
                                           bool driveBusy);

    // Applies what the pages hold to the live settings. `opened` are the
    // settings the dialog opened with.
    OptionsOutcome Apply(const app::Settings& opened, const app::Settings& edited, app::Settings& live);

private:
    Recorder& recorder_;
    OptionsRepaint& repaint_;
    app::MessageBoxPresenter& presenter_;
    platform::AppPaths paths_;
};

}  // namespace velomar::drive::discovery
