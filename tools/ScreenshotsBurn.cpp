/*
 * Drives the burn, CD-Text and erase dialogs against the emulated image recorder and saves a
 * screenshot at each stage, once in English and once in German. SaveBurnFlowScreenshots writes two
 * tone WAV files into the scratch folder, makes them the whole layout and runs each language
 * through the same steps. The burn steps are options, progress, stopping, cancelled, a failed burn
 * and a successful one, followed by the CD-Text and erase dialogs. Every wait goes through
 * WaitFor, which on a stall prints a note and returns false, so the step skips its screenshot and
 * the run goes on. CloseBurn puts a blank CD-R back after each burn so the next one starts on an
 * empty disc.
 */
#include "tools/ScreenshotsBurn.h"
#include "tools/ScreenshotsSave.h"

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "app/Languages.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/WavFileWriter.h"
#include "drive/emulated/Sense.h"
#include "ui/CommandTable.h"
#include "ui/MainWindow.h"
#include "ui/burn/BurnDialog.h"
#include "ui/burn/CdTextDialog.h"
#include "ui/burn/EraseDialog.h"
#include "ui/WaitUntil.h"

namespace {

using velomar::ui::burn::BurnDialog;
using velomar::ui::MainWindow;

// The burn flow on a loaded machine may take longer than a test's guard.
constexpr int kFlowGuardMs = 60000;

// The guard is three times the tests' own, and a miss is reported but not fatal.
bool WaitFor(const std::function<bool()>& done)
{
    if (velomar::ui::test::WaitUntil(done, kFlowGuardMs)) {
        return true;
    }
    std::fprintf(stderr, "velomar-screenshots: the burn flow did not get where it was going\n");
    return false;
}

// The samples are 16-bit stereo with each value written to both channels, at a peak of 8000. For
// example, 12 seconds gives 529200 frames and 1058400 samples. A write failure is only printed,
// and the path is returned regardless.
std::filesystem::path WriteTone(const std::filesystem::path& file, double seconds, double pitch)
{
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const auto value = static_cast<std::int16_t>(std::lround(
            8000.0 * std::sin(2.0 * std::numbers::pi * pitch * static_cast<double>(frame) / 44100)));
        samples.push_back(value);
        samples.push_back(value);
    }
    velomar::audio::WavFileWriter writer;
    if (!writer.Open(file) || !writer.Write(std::span<const std::int16_t>(samples)) ||
        !writer.Commit({1, 2, 44100, 16})) {
        std::fprintf(stderr, "velomar-screenshots: cannot write %s\n", file.string().c_str());
    }
    return file;
}

// This dereferences without a check, so it holds only after SaveBurnFlowScreenshots has found an
// image recorder.
velomar::drive::EmulatedDrive& ImageRecorder(MainWindow& window)
{
    return *window.RecorderState().ImageRecorder();
}

// Unchecking Normalize and checking WriteCd before every burn gives each screenshot the same
// starting options.
velomar::ui::burn::BurnDialog* OpenBurn(MainWindow& window)
{
    window.RunCommand(velomar::ui::kBurnNow);
    auto* dialog = window.OpenBurnDialog();
    if (dialog != nullptr) {
        dialog->Normalize().setChecked(false);
        dialog->WriteCd().setChecked(true);
    }
    return dialog;
}

// Rejecting does not close the dialog at once. The wait for the dialog to be gone and the eject to
// be idle comes before the new blank disc is inserted.
void CloseBurn(MainWindow& window, velomar::ui::burn::BurnDialog& dialog)
{
    dialog.reject();
    WaitFor([&] { return window.OpenBurnDialog() == nullptr && !window.Eject().Busy(); });
    window.Log().hide();
    ImageRecorder(window).InsertBlankDisc(velomar::drive::emulated::DiscPreset::BlankCdR80);
}

// A burn that ends where `ended` says, saved under `page`.
void SaveEndedBurn(MainWindow& window, const QString& folder, const QString& page, const QString& language)
{
    auto* dialog = OpenBurn(window);
    if (dialog == nullptr) {
        return;
    }
    dialog->OkButton().click();
    if (WaitFor([&] { return dialog->Session().Ended(); })) {
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("BurnNow_DIALOG-%1-%2").arg(page, language));
    }
    CloseBurn(window, *dialog);
}

void SaveBurnDialog(MainWindow& window, const QString& folder, const QString& language)
{
    auto* dialog = OpenBurn(window);
    if (dialog == nullptr) {
        return;
    }
    velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                       QStringLiteral("BurnNow_DIALOG-options-%1").arg(language));
    // Slow enough to be seen between its steps.
    ImageRecorder(window).SetThrottle(300);
    dialog->OkButton().click();
    // The progress shot waits until the track data stage is the current one and the bar has
    // reached at least 5, so the screenshot shows a burn under way.
    if (WaitFor([&] {
            const auto& view = dialog->Session().View();
            return view.Mark(velomar::burn::BurnStage::TrackData) == velomar::burn::StageMark::Current &&
                   view.barPosition >= 5;
        })) {
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("BurnNow_DIALOG-progress-%1").arg(language));
    }
    // The stopping screenshot is taken right after reject, before the session has ended; the
    // cancelled one follows once it has.
    dialog->reject();
    velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                       QStringLiteral("BurnNow_DIALOG-stopping-%1").arg(language));
    if (WaitFor([&] { return dialog->Session().Ended(); })) {
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("BurnNow_DIALOG-cancelled-%1").arg(language));
    }
    // Clearing the throttle lets the error and success burns run at full speed.
    ImageRecorder(window).SetThrottle(std::nullopt);
    CloseBurn(window, *dialog);

    // One write fails, once: the burn after it succeeds.
    ImageRecorder(window).FailWrite(20, velomar::drive::emulated::kWriteError);
    // Error comes before success because the failure set above happens once: the first burn fails
    // and the next one succeeds.
    SaveEndedBurn(window, folder, QStringLiteral("error"), language);
    SaveEndedBurn(window, folder, QStringLiteral("success"), language);
}

void SaveCdTextDialog(MainWindow& window, const QString& folder, const QString& language)
{
    window.RunCommand(velomar::ui::kCdTextInfo);
    // If the dialog does not open, this language gets no CD-Text screenshots.
    if (auto* dialog = window.OpenCdTextDialog()) {
        dialog->Title().setText(QStringLiteral("Night Ferry"));
        dialog->Artist().setText(QStringLiteral("The Lanterns"));
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("CD_TEXT_INFO_DLG-%1").arg(language));
        // Another script: the dialog shows how the disc will spell it.
        dialog->Title().setText(QStringLiteral("\u010Cajkovskij \u2013 \u041B\u0435\u0431\u0435\u0434\u0438\u043D\u043E\u0435 "
                                               "\u043E\u0437\u0435\u0440\u043E"));
        dialog->Artist().setText(QStringLiteral("\u0391\u03B8\u03AE\u03BD\u03B1 Orchestra"));
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("CD_TEXT_INFO_DLG-scripts-%1").arg(language));
        dialog->reject();
    }
}

void SaveEraseDialog(MainWindow& window, const QString& folder, const QString& language)
{
    // Erasing needs a written CD-RW, so one is inserted before the command runs.
    ImageRecorder(window).InsertBlankDisc(velomar::drive::emulated::DiscPreset::WrittenCdRw);
    window.RunCommand(velomar::ui::kErase);
    auto* dialog = window.OpenEraseDialog();
    if (dialog == nullptr) {
        return;
    }
    velomar::ui::tools::SaveScreenshot(*dialog, folder, QStringLiteral("ERASE_DIALOG-%1").arg(language));
    dialog->EraseButton().click();
    // This is the description text at zero elapsed time. The wait also ends if the dialog closes
    // first, and the erasing screenshot is taken only while the dialog is still open.
    const auto erasing = QString::fromStdString(
        velomar::app::LangFormat(velomar::app::kTextEraseElapsed, {std::int64_t{0}, std::int64_t{0}}));
    if (WaitFor(
            [&] { return window.OpenEraseDialog() == nullptr || dialog->Description().text() == erasing; }) &&
        window.OpenEraseDialog() != nullptr) {
        velomar::ui::tools::SaveScreenshot(*dialog, folder,
                                           QStringLiteral("ERASE_DIALOG-erasing-%1").arg(language));
    }
    WaitFor([&] { return window.OpenEraseDialog() == nullptr; });
    // A blank CD-R is put back so the next language's burn starts on an empty disc.
    ImageRecorder(window).InsertBlankDisc(velomar::drive::emulated::DiscPreset::BlankCdR80);
}

}  // namespace

void SaveBurnFlowScreenshots(MainWindow& window, const QString& folder, const std::filesystem::path& scratch,
                             const std::function<void(int)>& selectLanguage)
{
    // Without an image recorder nothing else here can run, and the function returns without a
    // screenshot.
    if (!window.RecorderState().ImageRecorder()) {
        std::fprintf(stderr, "velomar-screenshots: the image recorder is off; no burn flow screenshots\n");
        return;
    }
    ImageRecorder(window).SetImageFolder(scratch);
    window.Layout().DeleteAll();
    window.AddFiles(
        {WriteTone(scratch / "Harbour Lights.wav", 12, 440), WriteTone(scratch / "Copper Sky.wav", 9, 550)});
    // Waiting for both rows and then for their measurements gives the burn dialog known track
    // lengths.
    WaitFor([&] { return window.Layout().RowCount() == 2; });
    window.WaitForMeasurements();
    for (const auto& [command, language] :
         {std::pair{velomar::app::kEnglishLanguageCommand, QStringLiteral("eng")},
          std::pair{velomar::app::kFirstLanguageCommand, QStringLiteral("deu")}}) {
        selectLanguage(command);
        SaveBurnDialog(window, folder, language);
        SaveCdTextDialog(window, folder, language);
        SaveEraseDialog(window, folder, language);
    }
    // English is selected again, so whatever runs after this function starts in English.
    selectLanguage(velomar::app::kEnglishLanguageCommand);
}
