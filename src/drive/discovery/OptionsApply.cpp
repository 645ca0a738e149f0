/*
 * Turns the options dialog's OK into checks and then changes. Check runs first. When a value is
 * refused, or a drive field changed while the drive is busy, it shows a message and returns that
 * field, and nothing is applied. Apply then copies the page and writer values into the live
 * settings and asks for repaints only where colours moved. It hands the recorder change to
 * Recorder::ApplyOptions and writes the settings file and the device report only when that change
 * did not keep the old transport.
 */
#include "drive/discovery/OptionsApply.h"

#include <utility>

#include "app/MessageBox.h"
#include "app/Texts.h"

namespace velomar::drive::discovery {

OptionsApply::OptionsApply(Recorder& recorder, OptionsRepaint& repaint, app::MessageBoxPresenter& presenter,
                           platform::AppPaths paths)
    : recorder_(recorder), repaint_(repaint), presenter_(presenter), paths_(std::move(paths))
{
}

std::optional<app::OptionsField> OptionsApply::Check(const app::Settings& opened, const app::Settings& edited,
                                                     bool driveBusy)
{
    // A refused value is reported before the busy test is made, so it is named whether or not the
    // drive is busy.
    if (const auto refusal = app::CheckOptionsValues(edited)) {
        presenter_.Show(refusal->text, "", {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return refusal->field;
    }
    // A command running on the drive uses the transport and the driver;
    // making new ones under it would free what it is using.
    if (const auto changed = app::DriveFieldChanged(opened, edited); changed && driveBusy) {
        app::LangMessageBox(presenter_, app::kTextDeviceBusy,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return changed;
    }
    return std::nullopt;
}

OptionsOutcome OptionsApply::Apply(const app::Settings& opened, const app::Settings& edited,
                                   app::Settings& live)
{
    app::CopyPageValues(edited, live);
    // The colours are compared with `opened`, not with the earlier live values, so a colour edited
    // and then set back to its opening value causes no repaint.
    if (opened.backgroundColor != live.backgroundColor || opened.textColor != live.textColor) {
        repaint_.RepaintTrackList();
    }
    if (opened.songNameColor != live.songNameColor || opened.timeColor != live.timeColor) {
        repaint_.RepaintPlayer();
    }
    app::CopyWriterValues(edited, live);

    // ApplyOptions may rewrite `live.recorder` and `live.driver` (a fallback writer, a valid
    // driver number), so the file saved below holds what is actually in use.
    const auto change = recorder_.ApplyOptions(opened, live);
    if (change.outcome == RecorderChange::Outcome::TransportKept) {
        // The program keeps running on the old transport, so the settings
        // keep naming it.
        const auto field = opened.useAspiManager != live.useAspiManager ? app::OptionsField::UseAspiManager
                                                                        : app::OptionsField::ImageRecorder;
        // The message names UseAspiManager when that flag differs from its opening value and
        // ImageRecorder otherwise. The four transport-related values go back to `opened`, and the
        // file and report are left unwritten.
        live.useAspiManager = opened.useAspiManager;
        live.imageRecorder = opened.imageRecorder;
        live.recorder = opened.recorder;
        live.driver = opened.driver;
        presenter_.Show(
            app::LangFormat(app::kTextTransportKept, {app::OptionsFieldName(field)}) + "\n" + change.problem,
            "", {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return OptionsOutcome::TransportKept;
    }
    // A failed save returns before the device report, so "device.txt" is never written for
    // settings that are not on disk.
    if (!app::SaveSettings(live, paths_)) {
        presenter_.Show(app::LangFormat(app::kTextCannotWriteFile, {app::SettingsPath(paths_).string()}), "",
                        {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return OptionsOutcome::NotWritten;
    }
    recorder_.WriteDeviceReport(live);
    // WriterNotReady, a writer not selected or a driver not made, still ends as an apply, only
    // without a writer, because the settings were saved.
    return change.Usable() ? OptionsOutcome::Applied : OptionsOutcome::AppliedWithoutWriter;
}

}  // namespace velomar::drive::discovery
