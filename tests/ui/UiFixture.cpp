/*
 * Gives the window tests services whose answers the test queues ahead of time: message boxes
 * record each text and return queued answers, file dialogs return queued choices and remember the
 * last folder and filters, and settings live in a map in memory. MainWindowTest loads the English
 * language file when it is built, and Open makes the window over these services with the image
 * recorder as its drive and a fixed clock. The remaining helpers write WAV and MP3 files, turn the
 * event loop until the window settles, and read rows, checks and positions from the list's model.
 */
#include "UiFixture.h"

#include <QApplication>

#include <fstream>

#include "app/Languages.h"
#include "drive/discovery/DriveTransport.h"
#include "layout/TrackTexts.h"
#include "support/WavFile.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {

app::MessageAnswer ScriptedPresenter::Show(const std::string& text, const std::string& /*caption*/,
                                           app::MessageBoxStyle style)
{
    // Every text is recorded, whether or not an answer was queued. With no answer left, an OK-only
    // box gets Ok and any other box gets Cancel.
    shown.push_back(text);
    if (answers.empty()) {
        return style.buttons == app::MessageButtons::Ok ? app::MessageAnswer::Ok : app::MessageAnswer::Cancel;
    }
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::filesystem::path> ScriptedDialogs::ChooseFilesToAdd(QWidget* /*parent*/,
                                                                     const std::filesystem::path& folder,
                                                                     const QStringList& filters)
{
    lastFilters = filters;
    lastFolder = folder;
    // An empty queue returns no files, as when nothing is chosen. Folder and filters are recorded
    // either way, so tests can check what the window offered.
    if (filesToAdd.empty()) {
        return {};
    }
    auto files = filesToAdd.front();
    filesToAdd.pop_front();
    return files;
}

std::optional<std::filesystem::path> ScriptedDialogs::ChoosePlaylistToOpen(
    QWidget* /*parent*/, const std::filesystem::path& folder, const QStringList& filters)
{
    lastFilters = filters;
    lastFolder = folder;
    // Same rule as ChooseFilesToAdd: with nothing queued, no file is chosen.
    if (toOpen.empty()) {
        return std::nullopt;
    }
    auto file = toOpen.front();
    toOpen.pop_front();
    return file;
}

std::optional<ChosenSaveFile> ScriptedDialogs::ChoosePlaylistToSave(QWidget* /*parent*/,
                                                                    const std::filesystem::path& folder,
                                                                    const QStringList& filters)
{
    lastFilters = filters;
    lastFolder = folder;
    if (toSave.empty()) {
        return std::nullopt;
    }
    auto file = toSave.front();
    toSave.pop_front();
    return file;
}

std::optional<std::string> MemoryStore::Read(std::string_view key)
{
    // The map's std::less<> comparator lets find take the string_view without building a string.
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool MemoryStore::Write(std::string_view key, std::string_view value)
{
    // Overwrites any earlier value and reports success every time.
    values[std::string(key)] = std::string(value);
    return true;
}

MainWindowTest::MainWindowTest()
{
    // The English texts are chosen before any window exists, so LangString in the tests and the
    // window's labels read the same file.
    app::SelectLanguageFile(
        std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data/Language/lang_eng.ini",
        platform::AppPaths{home_.Path(), std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data", home_.Path()});
}

MainWindowTest::~MainWindowTest()
{
    if (window_) {
        window_->hide();
        window_.reset();
    }
}

void MainWindowTest::Open(layout::add::SourceProbes* probes)
{
    const platform::AppPaths paths{home_.Path(), std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data",
                                   home_.Path()};
    // Every transport the window asks for is made over the image recorder.
    auto imagesOnly = [](const app::Settings& settings, std::shared_ptr<drive::EmulatedDrive> imageRecorder) {
        return drive::discovery::MakeImageRecorderTransport(settings, std::move(imageRecorder));
    };
    window_ = std::make_unique<MainWindow>(
        MainWindowServices{paths, presenter_, dialogs_, store_, imagesOnly, probes, [] {
                               return velomar::burn::LocalTime{12, 34, 56};
                           }});
    // A fixed size and one pass of events lay the list out before tests click at RowCentre.
    window_->resize(1000, 600);
    window_->show();
    QApplication::processEvents();
}

std::filesystem::path MainWindowTest::MakeWav(const std::string& name, std::uint32_t seconds)
{
    const auto file = music_ / name;
    // 44100 samples × 2 channels × 2 bytes give 176400 bytes a second; for 3 seconds the file is
    // 44 + 529200 = 529244 bytes.
    const std::uint32_t dataBytes = seconds * 176400u;
    {
        // The stream closes at the brace, so the header is on disk before resize_file extends the
        // file with zero bytes.
        std::ofstream out(file, std::ios::binary);
        const auto header = velomar::test::WavHeader(44100, 2, 16, dataBytes);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    std::filesystem::resize_file(file, 44 + static_cast<std::uintmax_t>(dataBytes));
    return file;
}

std::filesystem::path MainWindowTest::MakeMp3(const std::filesystem::path& file, std::size_t frames)
{
    // Each 417-byte frame has four leading bytes set and zeros after them; the frames are repeated
    // `frames` times and written over any earlier file.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\x64';
    std::string bytes;
    for (std::size_t index = 0; index < frames; ++index) {
        bytes += frame;
    }
    velomar::test::WriteFile(file, bytes);
    return file;
}

bool MainWindowTest::WaitUntil(const std::function<bool()>& done)
{
    // The call is qualified because the member's own name hides the free WaitUntil.
    return velomar::ui::test::WaitUntil(done);
}

bool MainWindowTest::WaitForRows(int rows)
{
    return WaitUntil([&] { return ShownRows() == rows; });
}

bool MainWindowTest::WaitIdle()
{
    // The worker reports idle through the window's queue; two looks with the
    // events in between delivered leave nothing on the way.
    return WaitUntil([&] {
        // Each poll handles pending events before it looks, and all four conditions must hold in
        // the same look.
        QApplication::processEvents();
        return !window_->Adding() && !window_->Searching() && window_->Layout().PendingMeasurements() == 0 &&
               static_cast<std::size_t>(ShownRows()) == window_->Layout().RowCount();
    });
}

void MainWindowTest::AddByCommand(const std::vector<std::filesystem::path>& files, int rows)
{
    // Queued before the command, which asks the dialogs for files and gets this list.
    dialogs_.filesToAdd.push_back(files);
    ASSERT_TRUE(window_->RunCommand(kAddFiles));
    ASSERT_TRUE(WaitForRows(rows));
}

int MainWindowTest::ShownRows()
{
    return window_->TrackList().model()->rowCount();
}

bool MainWindowTest::RowSelected(int row)
{
    // The list follows the layout's selection once the events at hand are handled.
    QApplication::processEvents();
    return window_->TrackList().selectionModel()->isRowSelected(row);
}

std::vector<std::string> MainWindowTest::Column(int column)
{
    std::vector<std::string> texts;
    const auto& model = *window_->TrackList().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.index(row, column).data().toString().toStdString());
    }
    return texts;
}

std::vector<bool> MainWindowTest::Checks()
{
    std::vector<bool> checks;
    const auto& model = *window_->TrackList().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        // Column 0 carries the check box; true means Checked.
        checks.push_back(model.index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked);
    }
    return checks;
}

void MainWindowTest::ClickCheckBox(int row)
{
    // What a click on the box does: the view toggles the check through the model.
    auto& model = *window_->TrackList().model();
    const QModelIndex box = model.index(row, 0);
    const bool checked = box.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // Sets the opposite state through setData, then handles events so the layout's updates reach
    // the list.
    model.setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    QApplication::processEvents();
}

QPoint MainWindowTest::RowCentre(int row)
{
    auto& list = window_->TrackList();
    // visualRect is in viewport coordinates, which is where OpenSheetOf sends its click.
    return list.visualRect(list.model()->index(row, 0)).center();
}

}  // namespace velomar::ui::test
