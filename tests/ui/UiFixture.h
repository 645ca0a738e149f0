#pragma once
// A main window on the offscreen platform, against the image recorder, with
// its questions and file dialogs answered by the test as a user would.
#include <QStringList>
#include <QTest>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MessageBox.h"
#include "platform/KeyValueStore.h"
#include "support/TempFolder.h"
#include "ui/FileDialogs.h"
#include "ui/MainWindow.h"
#include "ui/WaitUntil.h"

namespace velomar::ui::test {

class ScriptedPresenter final : public app::MessageBoxPresenter {
public:
    app::MessageAnswer Show(const std::string& text, const std::string& caption,
                            app::MessageBoxStyle style) override;
    // Answers in order; once they run out every box gets Cancel (or OK).
    std::deque<app::MessageAnswer> answers;
    std::vector<std::string> shown;
};

class ScriptedDialogs final : public FileDialogs {
public:
    std::vector<std::filesystem::path> ChooseFilesToAdd(QWidget* parent, const std::filesystem::path& folder,
                                                        const QStringList& filters) override;
    std::optional<std::filesystem::path> ChoosePlaylistToOpen(QWidget* parent,
                                                              const std::filesystem::path& folder,
                                                              const QStringList& filters) override;
    std::optional<ChosenSaveFile> ChoosePlaylistToSave(QWidget* parent, const std::filesystem::path& folder,
                                                       const QStringList& filters) override;

    std::deque<std::vector<std::filesystem::path>> filesToAdd;
    std::deque<std::filesystem::path> toOpen;
    std::deque<ChosenSaveFile> toSave;
    QStringList lastFilters;
    std::filesystem::path lastFolder;
};

class MemoryStore final : public platform::KeyValueStore {
public:
    std::optional<std::string> Read(std::string_view key) override;
    bool Write(std::string_view key, std::string_view value) override;
    std::map<std::string, std::string, std::less<>> values;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Makes the window (the settings file may be written before).
    void Open(layout::add::SourceProbes* probes = nullptr);
    MainWindow& Window() { return *window_; }

    // A WAV file of `seconds` of silence. Long ones are sparse, so an
    // 80-minute layout takes no room on the disk.
    std::filesystem::path MakeWav(const std::string& name, std::uint32_t seconds);
    // An MP3 file of `frames` silent 128 kbit/s frames.
    std::filesystem::path MakeMp3(const std::filesystem::path& file, std::size_t frames);

    // Adds files through Add Files and waits until `rows` rows are shown.
    void AddByCommand(const std::vector<std::filesystem::path>& files, int rows);
    bool WaitUntil(const std::function<bool()>& done);
    bool WaitForRows(int rows);
    // Waits until the add worker is idle and its rows are shown.
    bool WaitIdle();

    // What the list shows.
    int ShownRows();
    bool RowSelected(int row);
    std::vector<std::string> Column(int column);
    std::vector<bool> Checks();
    void ClickCheckBox(int row);
    QPoint RowCentre(int row);

    velomar::test::TempFolder home_;
    velomar::test::TempFolder music_;
    ScriptedPresenter presenter_;
    ScriptedDialogs dialogs_;
    MemoryStore store_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace velomar::ui::test
