// The import side's windows for the screenshots: the import dialog with an
// image loaded and named, the extraction window part way and the chooser of
// inexact matches, in English and in German.
#include "tools/ScreenshotsImport.h"
#include "tools/ScreenshotsSave.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTreeWidget>

#include <cstdio>
#include <fstream>

#include "app/Languages.h"
#include "disc/CdGeometry.h"
#include "platform/MessageIds.h"
#include "ui/CommandTable.h"
#include "ui/FileDialogs.h"
#include "ui/import/ExtractWindow.h"
#include "ui/import/ImportDialog.h"
#include "ui/import/MatchChooserDialog.h"
#include "ui/WaitUntil.h"

namespace velomar::ui::tools {
namespace {

struct DemoTrack {
    const char* title;
    int seconds;
};

// Four tracks; their order sets the track numbers in the cue sheet and the indices 0 to 3 that
// DemoTracks, the CDDB titles and the verdicts use.
constexpr DemoTrack kDemoDisc[] = {
    {"Harbour Lights", 52}, {"Copper Sky", 47}, {"Low Tide", 61}, {"Paper Boats", 38}};

// Blocks until the dialog's drive is idle, then flushes events so what it posted is drawn before
// anything else happens.
void WaitForDrive(import::ImportDialog& dialog)
{
    velomar::ui::test::WaitUntil([&] { return !dialog.DriveWorking(); });
    QApplication::processEvents();
}

// A BIN/CUE image of silent tracks; the BIN file is sparse.
std::filesystem::path MakeDemoImage(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const auto cue = folder / "demo.cue";
    std::ofstream text(cue);
    text << "FILE \"demo.bin\" BINARY\n";
    std::uintmax_t sectors = 0;
    int number = 1;
    for (const auto& track : kDemoDisc) {
        char line[96];
        // INDEX is minutes:seconds:frames at 75 frames a second, so a track starting at sector
        // 3900 prints 00:52:00. Each track starts where the lengths before it end, so the first is
        // at 00:00:00.
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", number++,
                      static_cast<int>(sectors / 75 / 60), static_cast<int>(sectors / 75 % 60),
                      static_cast<int>(sectors % 75));
        text << line;
        sectors += static_cast<std::uintmax_t>(track.seconds * disc::kFramesPerSecond);
    }
    // The temporary stream only creates demo.bin empty; resize_file then extends it to sectors
    // times the sector size without writing any data.
    std::ofstream{folder / "demo.bin", std::ios::binary};
    std::filesystem::resize_file(folder / "demo.bin", sectors * disc::kAudioSectorBytes);
    return cue;
}

std::vector<velomar::import::ExtractTrack> DemoTracks()
{
    std::vector<velomar::import::ExtractTrack> tracks;
    for (int track = 0; track < static_cast<int>(std::size(kDemoDisc)); ++track) {
        velomar::import::ExtractTrack named;
        named.index = track;
        named.name = kDemoDisc[track].title;
        tracks.push_back(named);
    }
    return tracks;
}

// A finished rip of the demo disc's first and third tracks: one confirmed
// by the database, one read with doubt left.
velomar::import::RipResult DemoVerdicts(const std::filesystem::path& scratch)
{
    // Only indices 0 and 2 get results, matching the two tracks the session checks. The log path
    // is only a name here; no file is written to it.
    velomar::import::RipResult result;
    velomar::import::ExtractedTrack first;
    first.index = 0;
    first.verdict = {velomar::import::accuraterip::Verdict::Accurate, 14, 2, std::nullopt};
    velomar::import::ExtractedTrack third;
    third.index = 2;
    third.verdict = {velomar::import::accuraterip::Verdict::NotAccurate, 9, 0, std::nullopt};
    third.suspicious = {8120, 8121};
    result.tracks = {first, third};
    result.log = scratch / "DISC#4a0b2c04" / "rip.log";
    return result;
}

// Triggers the first menu action whose data is the command id; with none, nothing changes.
void SwitchLanguage(MainWindow& window, int commandId)
{
    for (auto* action : window.findChildren<QAction*>()) {
        if (action->data().toInt() == commandId) {
            action->trigger();
            return;
        }
    }
}

void SaveImportWindowsIn(MainWindow& window, const QString& folder, const std::filesystem::path& cue,
                         const std::filesystem::path& scratch, const QString& language)
{
    // If the command opens no import window, no shots are taken for this language.
    window.RunCommand(kImportTracks);
    auto* dialog = window.ImportWindow();
    if (dialog == nullptr) {
        return;
    }
    // Waits for the drive both before and after loading the image, so the image is loaded on an
    // idle drive and the grab shows its finished reading.
    WaitForDrive(*dialog);
    dialog->LoadImage(cue);
    WaitForDrive(*dialog);
    velomar::import::cddb::CddbDiscTitles titles;
    titles.discTitle = "The Lanterns / Night Ferry";
    for (int track = 0; track < static_cast<int>(std::size(kDemoDisc)); ++track) {
        titles.tracks.push_back({track, kDemoDisc[track].title});
    }
    // CDDB titles for every track, then tracks 0 and 2 checked; ShowSession puts that state into
    // the dialog before the grab.
    dialog->Session().ApplyCddbRead(titles);
    dialog->Session().SetChecked(0, true);
    dialog->Session().SetChecked(2, true);
    dialog->ShowSession();
    velomar::ui::tools::SaveScreenshot(*dialog, folder, QStringLiteral("IMPORT_DIALOG-") + language);

    // The dialog goes when it is closed, and its children with it: these go
    // before, as they were made on the stack.
    {
        import::ExtractWindow extraction(dialog);
        // The extraction state is fed as posted messages: the track now read, with its index and
        // title, then a progress pair.
        extraction.Target().Post(platform::Message{platform::WM_EXTRACT_TRACK, 0, 2, kDemoDisc[2].title, {}});
        extraction.Target().Post(platform::Message{platform::WM_EXTRACT_PROGRESS, 437, 21500, {}, {}});
        velomar::import::ExtractReading reading;
        reading.offsetSamples = 6;
        reading.secure = true;
        extraction.ShowReading(reading);
        extraction.show();
        velomar::ui::tools::SaveScreenshot(extraction, folder, QStringLiteral("EXTRACT_DIALOG-") + language);
        // The same window then shows the finished rip's verdicts and is grabbed again under its
        // own name.
        extraction.ShowVerdicts(DemoTracks(), DemoVerdicts(scratch));
        velomar::ui::tools::SaveScreenshot(extraction, folder, QStringLiteral("EXTRACT_DIALOG-verdicts-") + language);
        extraction.hide();

        // Three candidates; each holds a full line followed by the fields split out of it, in the
        // order the line lists them.
        const std::vector<velomar::import::cddb::CddbMatch> matches{
            {"rock 4a0b2c04 The Lanterns / Night Ferry", "rock", "4a0b2c04", "The Lanterns", "Night Ferry"},
            {"folk 4a0b2c11 The Lanterns / Night Ferry (Live)", "folk", "4a0b2c11", "The Lanterns",
             "Night Ferry (Live)"},
            {"misc 4a0b2d04 Various / Harbour Songs", "misc", "4a0b2d04", "Various", "Harbour Songs"}};
        import::MatchChooserDialog chooser(matches, dialog);
        chooser.show();
        velomar::ui::tools::SaveScreenshot(chooser, folder, QStringLiteral("INEXACT_MATCH_DIALOG-") + language);
        chooser.hide();
    }

    // Waits until the main window no longer holds the dialog, so the next language's command opens
    // a fresh one.
    dialog->reject();
    velomar::ui::test::WaitUntil([&] { return window.ImportWindow() == nullptr; });
}

}  // namespace

void SaveImportWindows(MainWindow& window, const QString& folder, const std::filesystem::path& scratch)
{
    // The image is written once and loaded in both passes: English first, German second, and
    // English again at the end.
    const auto cue = MakeDemoImage(scratch / "import-demo");
    SwitchLanguage(window, app::kEnglishLanguageCommand);
    SaveImportWindowsIn(window, folder, cue, scratch, QStringLiteral("eng"));
    SwitchLanguage(window, app::kFirstLanguageCommand);
    SaveImportWindowsIn(window, folder, cue, scratch, QStringLiteral("deu"));
    SwitchLanguage(window, app::kEnglishLanguageCommand);
}

}  // namespace velomar::ui::tools
