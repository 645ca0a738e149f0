// Renders every window of the desktop program offscreen, in English and in
// German, to PNG files named after the window's language section, the page
// and the language (MAIN_WINDOW-eng.png, MAIN_WINDOW-layout-deu.png, ...).
// It is how the look is reviewed; nothing runs it on its own.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Languages.h"
#include "drive/discovery/DriveTransport.h"
#include "layout/LayoutTrack.h"
#include "platform/AppPaths.h"
#include "platform/KeyValueStore.h"
#include "platform/MessageIds.h"
#include "ui/FileDialogs.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxPresenter.h"
#include "tools/ScreenshotsBurn.h"
#include "tools/ScreenshotsCover.h"
#include "tools/ScreenshotsPlayer.h"
#include "tools/ScreenshotsSave.h"

namespace velomar::ui::tools {
// ScreenshotsOptions.cpp
void SaveOptionsAndSkins(MainWindow& window, const QString& folder);
}  // namespace velomar::ui::tools
#include "tools/ScreenshotsImport.h"
#include "tools/ScreenshotsSources.h"
#include "tools/ScreenshotsTags.h"

namespace {

using velomar::layout::LayoutTrack;

// `seconds` sets the track's CD length through kCdBytesPerSecond. For example, 312 seconds becomes
// 312 times that many bytes.
struct DemoTrack {
    const char* title;
    const char* artist;
    const char* album;
    int seconds;
};

// Sixteen tracks past the 74-minute mark.
constexpr DemoTrack kDemoTracks[] = {
    {"Harbour Lights", "The Lanterns", "Night Ferry", 312},
    {"Copper Sky", "The Lanterns", "Night Ferry", 268},
    {"Low Tide", "Mara Quill", "Salt & Paper", 301},
    {"Paper Boats", "Mara Quill", "Salt & Paper", 244},
    {"Northbound", "Oskar Veld", "Long Roads", 355},
    {"Station Clock", "Oskar Veld", "Long Roads", 197},
    {"Glass Orchard", "", "", 289},
    {"Eleven Bridges", "Nadia Fern", "City Songs", 276},
    {"Rain on Tin", "Nadia Fern", "City Songs", 318},
    {"Late Tram", "Nadia Fern", "City Songs", 263},
    {"Brass & Ivy", "The Lanterns", "Night Ferry", 292},
    {"Field Notes", "Mara Quill", "Salt & Paper", 341},
    {"Undertow", "Oskar Veld", "Long Roads", 305},
    {"Slow Lantern", "The Lanterns", "Night Ferry", 284},
    {"Morning Freight", "Oskar Veld", "Long Roads", 330},
    {"Last Light", "Nadia Fern", "City Songs", 299},
};

// Each track is handed over in a WM_ENTRY_READY payload that takes ownership of the LayoutTrack.
// processEvents lets the window handle every post before SelectOnly, which would otherwise run
// against a layout still missing rows.
void AddDemoLayout(velomar::ui::MainWindow& window)
{
    for (const auto& demo : kDemoTracks) {
        auto track = std::make_unique<LayoutTrack>();
        track->title = demo.title;
        track->artist = demo.artist;
        track->album = demo.album;
        track->cdBytes = demo.seconds * velomar::disc::kCdBytesPerSecond;
        track->path = std::string("/home/user/Music/") + demo.title + ".mp3";
        track->kind = velomar::layout::TrackKind::Mpeg;
        track->checked = true;
        track->lengthExact = true;
        track->stereo = true;
        track->sampleRate = 44100;
        window.Target().Post(velomar::platform::Message{
            velomar::platform::WM_ENTRY_READY, 0, 0, {}, velomar::platform::Payload::Of(std::move(track))});
    }
    QApplication::processEvents();
    window.Layout().SelectOnly(2);
}

// The three posts differ in their lParam (0, then 1 twice). processEvents handles them before the
// log window is shown and saved.
void AddLogLines(velomar::ui::LogWindow& log)
{
    using velomar::platform::Message;
    log.Target().Post(Message{velomar::platform::WM_LOG_TEXT, 0, 0, "Writing to VELOMAR IMAGE RECORDER", {}});
    log.Target().Post(Message{velomar::platform::WM_LOG_TEXT,
                              0,
                              1,
                              "File format of file /home/user/Music/notes.txt is not supported.",
                              {}});
    log.Target().Post(Message{
        velomar::platform::WM_LOG_TEXT, 0, 1, "Error: sense key = 05,sense code = 24,qual_code = 00", {}});
    QApplication::processEvents();
}

// The command is run by triggering the action whose data holds its id, as the menu would. If no
// action matches, nothing changes and later screenshots keep the current language.
void SelectLanguage(velomar::ui::MainWindow& window, int commandId)
{
    for (auto* action : window.findChildren<QAction*>()) {
        if (action->data().toInt() == commandId) {
            action->trigger();
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velomar-screenshots DIR\n");
        return 2;
    }
    // The offscreen platform has to be chosen before QApplication is constructed, since that is
    // when Qt picks it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // The temporary folder serves as both home paths, so the run reads and writes no user files,
    // and it is deleted when `home` goes out of scope at the end of main.
    QTemporaryDir home;
    const auto executable = velomar::platform::ExecutableFolder();
    velomar::platform::AppPaths paths{velomar::ui::ToPath(home.path()), executable,
                                      velomar::ui::ToPath(home.path())};
    // English is selected explicitly so the first screenshots match their "-eng" names whatever
    // the machine's locale.
    velomar::app::SelectLanguage(velomar::app::kEnglishLanguageCommand, {}, paths);

    velomar::ui::QtMessageBoxPresenter presenter;
    velomar::ui::QtFileDialogs dialogs;
    velomar::platform::ProfileKeyValueStore store(paths.programFolder / "autoplay.ini", "Verbs");
    // The drive factory gives only the image recorder transport, so the burn flow later runs on
    // the emulated recorder.
    auto imagesOnly = [](const velomar::app::Settings& settings,
                         std::shared_ptr<velomar::drive::EmulatedDrive> imageRecorder) {
        return velomar::drive::discovery::MakeImageRecorderTransport(settings, std::move(imageRecorder));
    };
    velomar::ui::MainWindow window(
        velomar::ui::MainWindowServices{paths, presenter, dialogs, store, imagesOnly, nullptr, {}});
    // A fixed size keeps screenshots from different runs comparable.
    window.resize(1180, 680);
    window.show();
    velomar::ui::tools::SaveScreenshot(window, folder, QStringLiteral("MAIN_WINDOW-eng"));
    AddLogLines(window.Log());
    window.Log().show();
    velomar::ui::tools::SaveScreenshot(window.Log(), folder, QStringLiteral("LOG_DIALOG-eng"));

    // The order below matters: the German shots come next, the demo layout is added while German
    // is active, then English is restored for the layout shot and the later tools.
    SelectLanguage(window, velomar::app::kFirstLanguageCommand);
    velomar::ui::tools::SaveScreenshot(window, folder, QStringLiteral("MAIN_WINDOW-deu"));
    velomar::ui::tools::SaveScreenshot(window.Log(), folder, QStringLiteral("LOG_DIALOG-deu"));
    AddDemoLayout(window);
    velomar::ui::tools::SaveScreenshot(window, folder, QStringLiteral("MAIN_WINDOW-layout-deu"));

    SelectLanguage(window, velomar::app::kEnglishLanguageCommand);
    velomar::ui::tools::SaveScreenshot(window, folder, QStringLiteral("MAIN_WINDOW-layout-eng"));
    // The log is hidden so it is not open while the later screenshots are taken.
    window.Log().hide();
    velomar::ui::tools::SaveCoverScreenshots(window, paths, folder,
                                             [&window](int id) { SelectLanguage(window, id); });
    velomar::ui::SavePlayerScreenshots(
        window,
        [&](QWidget& shown, const QString& name) { velomar::ui::tools::SaveScreenshot(shown, folder, name); },
        [&](int commandId) { SelectLanguage(window, commandId); });

    // The temporary home doubles as the scratch folder for the burn flow's tone files and disc
    // images.
    SaveBurnFlowScreenshots(window, folder, velomar::ui::ToPath(home.path()),
                            [&window](int command) { SelectLanguage(window, command); });
    velomar::ui::tools::SaveOptionsAndSkins(window, folder);
    velomar::ui::tools::SaveTagWindows(
        [&folder](QWidget& shown, const QString& name) {
            velomar::ui::tools::SaveScreenshot(shown, folder, name);
        },
        [&window](int commandId) { SelectLanguage(window, commandId); });
    velomar::ui::tools::SaveAddFilesDialogs(
        [&folder](QWidget& shown, const QString& name) {
            velomar::ui::tools::SaveScreenshot(shown, folder, name);
        },
        [&window](int commandId) { SelectLanguage(window, commandId); });
    velomar::ui::tools::SaveImportWindows(window, folder, velomar::ui::ToPath(home.path()));
    return 0;
}
