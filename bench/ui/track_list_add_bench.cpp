// Adding many files to the main window, on the offscreen platform: how long
// the whole add takes until the list shows every row, and the longest time
// the window's event loop went without turning (a repaint or a key waits
// that long). Prints both; run it before and after a change to the list.
//
//   track_list_add_bench [files]   (1000 unless given)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Languages.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/MainWindow.h"

namespace {

using velomar::ui::MainWindow;

// Answers Ok to every message box, so no dialog blocks the add.
class OkPresenter final : public velomar::app::MessageBoxPresenter {
public:
    velomar::app::MessageAnswer Show(const std::string&, const std::string&, velomar::app::MessageBoxStyle) override
    {
        return velomar::app::MessageAnswer::Ok;
    }
};

// Returns no files and no playlist paths, as if the user had cancelled every file dialog.
class NoDialogs final : public velomar::ui::FileDialogs {
public:
    std::vector<std::filesystem::path> ChooseFilesToAdd(QWidget*, const std::filesystem::path&,
                                                        const QStringList&) override
    {
        return {};
    }
    std::optional<std::filesystem::path> ChoosePlaylistToOpen(QWidget*, const std::filesystem::path&,
                                                              const QStringList&) override
    {
        return std::nullopt;
    }
    std::optional<velomar::ui::ChosenSaveFile> ChoosePlaylistToSave(QWidget*, const std::filesystem::path&,
                                                                    const QStringList&) override
    {
        return std::nullopt;
    }
};

// Keeps settings in memory only, so the run neither reads nor changes any stored settings.
class MemoryStore final : public velomar::platform::KeyValueStore {
public:
    std::optional<std::string> Read(std::string_view key) override
    {
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool Write(std::string_view key, std::string_view value) override
    {
        values_[std::string(key)] = value;
        return true;
    }

private:
    // std::less<> lets find take the string_view key directly, without building a std::string
    // first.
    std::map<std::string, std::string, std::less<>> values_;
};

// Writes the lowest byte first. For example, 176400 (0x0002B110) becomes the bytes 0x10, 0xB1,
// 0x02, 0x00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int index = 0; index < bytes; ++index) {
        out.put(static_cast<char>((value >> (8 * index)) & 0xFF));
    }
}

// A WAV file of one second of CD audio; the samples are a hole in the file.
std::filesystem::path MakeWav(const std::filesystem::path& folder, int number)
{
    constexpr std::uint32_t kDataBytes = 176400;
    const auto file = folder / ("track" + std::to_string(number) + ".wav");
    {
        std::ofstream out(file, std::ios::binary);
        // The RIFF size is the 36 bytes of header after this field plus the data.
        out << "RIFF";
        PutLittleEndian(out, 36 + kDataBytes, 4);
        out << "WAVEfmt ";
        // The fmt chunk holds 16 bytes: format 1 (PCM), 2 channels, 44 100 Hz, 176 400 bytes a
        // second, 4 bytes per frame and 16 bits per sample.
        PutLittleEndian(out, 16, 4);
        PutLittleEndian(out, 1, 2);
        PutLittleEndian(out, 2, 2);
        PutLittleEndian(out, 44100, 4);
        PutLittleEndian(out, 176400, 4);
        PutLittleEndian(out, 4, 2);
        PutLittleEndian(out, 16, 2);
        out << "data";
        PutLittleEndian(out, kDataBytes, 4);
    }
    // Extending the file fills the missing bytes with zeros. The data chunk then holds one second
    // of silence without any samples being written.
    std::filesystem::resize_file(file, 44 + kDataBytes);
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the environment already names one, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The optional first argument is the file count, with 1000 as the default.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;

    // The process id in the folder name keeps concurrent runs apart. The folder is removed at the
    // end.
    const auto home = std::filesystem::temp_directory_path() / ("velomar-add-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "music");
    std::vector<std::filesystem::path> files;
    for (int number = 0; number < count; ++number) {
        files.push_back(MakeWav(home / "music", number));
    }

    const velomar::platform::AppPaths paths{home, std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data", home};
    velomar::app::SelectLanguageFile(std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data/Language/lang_eng.ini",
                                     paths);
    OkPresenter presenter;
    NoDialogs dialogs;
    MemoryStore store;
    // The drive factory gives only the image recorder's transport, so no real drive is looked for.
    auto imagesOnly = [](const velomar::app::Settings& settings,
                         std::shared_ptr<velomar::drive::EmulatedDrive> imageRecorder) {
        return velomar::drive::discovery::MakeImageRecorderTransport(settings, std::move(imageRecorder));
    };
    double totalMs = 0;
    qint64 longestStallMs = 0;
    {
        MainWindow window(velomar::ui::MainWindowServices{paths, presenter, dialogs, store, imagesOnly, nullptr,
                                             [] { return velomar::burn::LocalTime{12, 0, 0}; }});
        window.resize(1000, 600);
        window.show();
        // Lets the window finish showing before timing starts, so the first paint is not counted
        // as part of the add.
        QApplication::processEvents();

        // A timer that fires as often as the loop turns: the gap between two
        // of its ticks is how long input and paint events waited.
        QElapsedTimer sinceTick;
        QTimer ticker;
        // An interval of 0 makes the timer fire on each turn of the loop.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // restart returns the milliseconds since the previous tick and starts the count again.
            // The largest gap is kept.
            longestStallMs = std::max(longestStallMs, sinceTick.restart());
        });

        const auto shownRows = [&] { return window.TrackList().model()->rowCount(); };
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticker.start();
        window.AddFiles(files);
        // The add counts as done only when three things hold: the view shows every row, the window
        // no longer reports adding, and the layout holds every row.
        while (shownRows() < count || window.Adding() || window.Layout().RowCount() < static_cast<std::size_t>(count)) {
            // Waiting for more events does not hang, because the zero-interval ticker keeps
            // posting events.
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        totalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        ticker.stop();
        window.hide();
    }
    std::printf("adding %d WAV files: %.1f ms in all, %.3f ms a file; the event loop stalled %lld ms at most\n",
                count, totalMs, totalMs / count, static_cast<long long>(longestStallMs));
    std::filesystem::remove_all(home);
    return 0;
}
