// The property sheet reached from the main window, and the update dialog.
#include <QApplication>
#include <QTimer>

#include <sys/stat.h>

#include <functional>

#include "UiFixture.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/TrackTexts.h"
#include "support/Id3v2Tag.h"
#include "support/LocalHttpServer.h"
#include "support/RunProgram.h"
#include "tags/Id3TagFields.h"
#include "ui/CommandTable.h"
#include "ui/properties/PropertySheet.h"
#include "ui/update/UpdateDialog.h"

namespace velomar::ui::test {
namespace {

using properties::PropertySheet;

// Acts on the modal dialog of type T once it is open; the caller then runs
// what opens it.
template <class T>
void WhenModalOpens(std::function<void(T&)> act)
{
    // Polls every 10 ms for the active modal widget; the caller's next step opens the dialog, and
    // the poll fires from the events handled while that dialog is up.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped and queued for deletion before act runs. Act may handle events
            // itself, as the WaitUntil in the update command test does, and a timer still running
            // would then call act again on the same dialog.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

class PropertySheetTest : public MainWindowTest {
protected:
    // Writes 80 MP3 frames, reads them back, and rewrites the file as an ID3v2 tag with title,
    // artist and album in front of those same bytes.
    std::filesystem::path MakeTaggedMp3(const std::string& name)
    {
        const auto file = MakeMp3(music_ / name, 80);
        const auto audio = velomar::test::ReadFile(file);
        velomar::test::WriteFile(
            file,
            velomar::test::Id3v2Tag({{"TIT2", "Old Title"}, {"TPE1", "Old Artist"}, {"TALB", "Old Album"}}) +
                audio);
        return file;
    }

    // Adds the file and opens its sheet with Enter on the selected row.
    void OpenSheetOf(const std::filesystem::path& file, std::function<void(PropertySheet&)> act)
    {
        // Each call makes a new window, adds the file through Add Files, and waits for one row and
        // an idle worker, so the row's tags are read before the sheet opens.
        Open();
        AddByCommand({file}, 1);
        ASSERT_TRUE(WaitIdle());
        // The click selects row 0, and the assertion checks that the Property command is then
        // enabled before Enter is pressed.
        QTest::mouseClick(Window().TrackList().viewport(), Qt::LeftButton, {}, RowCentre(0));
        ASSERT_TRUE(Window().IsCommandEnabled(kProperty));
        bool acted = false;
        // This is set up before the key press. The sheet is modal, so act opens and closes it
        // while Enter is still being handled, and `acted` is already true when keyClick returns.
        // Every act in this file closes the sheet with OK, Cancel or Escape.
        WhenModalOpens<PropertySheet>([&acted, act](PropertySheet& sheet) {
            act(sheet);
            acted = true;
        });
        QTest::keyClick(&Window().TrackList(), Qt::Key_Return);
        ASSERT_TRUE(acted) << "Enter opened no sheet";
        QApplication::processEvents();
    }

    static void TypeTitle(PropertySheet& sheet, const QString& title)
    {
        ASSERT_NE(sheet.TagPage(), nullptr);
        // Shows the tag page first; selectAll then makes the typed keys replace the old title
        // instead of adding to it.
        sheet.Pages().setCurrentWidget(sheet.TagPage());
        auto& edit = sheet.TagPage()->Title();
        edit.selectAll();
        QTest::keyClicks(&edit, title);
    }
};

TEST_F(PropertySheetTest, EditedTitleReachesTheFileTheLayoutAndTheCommandLine)
{
    const auto file = MakeTaggedMp3("song.mp3");
    OpenSheetOf(file, [](PropertySheet& sheet) {
        EXPECT_EQ(sheet.Pages().count(), 2);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Property"));
        EXPECT_EQ(sheet.TagPage()->Title().text(), QStringLiteral("Old Title"));
        TypeTitle(sheet, QStringLiteral("New Title"));
        sheet.TagPage()->Genre().setEditText(QStringLiteral("Rock"));
        QTest::mouseClick(&sheet.OkButton(), Qt::LeftButton);
    });
    // The edit must reach both the column and the layout's own record and leave the artist as it
    // was; an empty shown list means no message box appeared.
    EXPECT_EQ(Column(layout::kTitleColumn), std::vector<std::string>{"New Title"});
    EXPECT_EQ(Window().Layout().Track(0).title, "New Title") << "the record, not only the column";
    EXPECT_EQ(Window().Layout().Track(0).artist, "Old Artist");
    EXPECT_TRUE(presenter_.shown.empty());
    // The genre was typed into the combo box's edit text and is read back from the file's tag, not
    // from the window.
    EXPECT_EQ(tags::ReadId3TagFields(file).genre, "Rock");

    // A separate run of the command-line tool, with VELOMAR_HOME set to the fixture's home folder,
    // reads the same file and must print the new title.
    const auto info = velomar::test::RunProgram(
        std::string("VELOMAR_HOME=") + velomar::test::ShellQuoted(home_.Path().string()) + " " +
        VELOMAR_CLI_PATH + " info " + velomar::test::ShellQuoted(file.string()));
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.output.find("Title:       New Title\n"), std::string::npos) << info.output;
}

TEST_F(PropertySheetTest, FailedWriteSaysWhyKeepsTheSheetAndTheRows)
{
    const auto file = MakeTaggedMp3("locked.mp3");
    // Read-only mode makes the tag write fail; the bytes are read first so the last check can show
    // the file is unchanged.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const auto before = velomar::test::ReadFile(file);
    OpenSheetOf(file, [this](PropertySheet& sheet) {
        TypeTitle(sheet, QStringLiteral("Never Written"));
        // After OK the sheet stays open and exactly one message is shown. rfind at position 0 only
        // matches a prefix, so the message must start with the tag write error text and may add
        // more after it.
        QTest::mouseClick(&sheet.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(sheet.isVisible()) << "the typed fields stay for another try";
        ASSERT_EQ(presenter_.shown.size(), 1U);
        EXPECT_EQ(presenter_.shown[0].rfind(app::LangString(app::kTextTagWriteError), 0), 0U)
            << presenter_.shown[0];
        // Cancel closes the sheet, and the list and layout keep the old title.
        QTest::mouseClick(&sheet.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Column(layout::kTitleColumn), std::vector<std::string>{"Old Title"});
    EXPECT_EQ(Window().Layout().Track(0).title, "Old Title");
    EXPECT_EQ(velomar::test::ReadFile(file), before);
}

// Vorbis comments are edited on the same page, named "Tag"; only the field
// typed changes, a comment of no field of ours stays, and the audio too.
TEST_F(PropertySheetTest, AFlacFilesTagPageWritesItsVorbisComments)
{
    // The flac tool encodes a 2-second WAV with three comments. MOOD is shown in no field of the
    // sheet, so the later check proves the write keeps comments it does not edit.
    const auto wav = MakeWav("tone.wav", 2);
    const auto file = music_ / "song.flac";
    const auto made = velomar::test::RunProgram("flac -s -T TITLE='Old Title' -T ARTIST='Old Artist' -T MOOD=calm -o " +
                                                    velomar::test::ShellQuoted(file.string()) + " " +
                                                    velomar::test::ShellQuoted(wav.string()),
                                                true);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    OpenSheetOf(file, [](PropertySheet& sheet) {
        ASSERT_EQ(sheet.Pages().count(), 2);
        EXPECT_EQ(sheet.Pages().tabText(1), QStringLiteral("Tag"));
        EXPECT_EQ(sheet.General().InfoLabel().text(), QStringLiteral("Stream Info:"));
        EXPECT_EQ(sheet.TagPage()->Title().text(), QStringLiteral("Old Title"));
        EXPECT_EQ(sheet.TagPage()->Artist().text(), QStringLiteral("Old Artist"));
        TypeTitle(sheet, QStringLiteral("New Title"));
        QTest::mouseClick(&sheet.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_EQ(Column(layout::kTitleColumn), std::vector<std::string>{"New Title"});
    EXPECT_EQ(Window().Layout().Track(0).artist, "Old Artist");
    // metaflac prints the three comments in the order asked, and only TITLE changed; flac -t then
    // decodes the file to show the audio survived the rewrite.
    const auto comments = velomar::test::RunProgram(
        "metaflac --show-tag=TITLE --show-tag=ARTIST --show-tag=MOOD " + velomar::test::ShellQuoted(file.string()));
    EXPECT_EQ(comments.output, "TITLE=New Title\nARTIST=Old Artist\nMOOD=calm\n");
    const auto audio = velomar::test::RunProgram("flac -s -t " + velomar::test::ShellQuoted(file.string()), true);
    EXPECT_EQ(audio.exitCode, 0) << audio.output;
}

TEST_F(PropertySheetTest, WavTrackHasOnlyTheGeneralPage)
{
    // Worked size: 3 seconds are 3 × 176400 = 529200 data bytes plus the 44-byte header, 529244
    // bytes.
    const auto file = MakeWav("tone.wav", 3);
    OpenSheetOf(file, [](PropertySheet& sheet) {
        EXPECT_EQ(sheet.Pages().count(), 1);
        EXPECT_EQ(sheet.TagPage(), nullptr);
        auto& general = sheet.General();
        EXPECT_EQ(general.InfoLabel().text(), QStringLiteral("PCM Info:"));
        EXPECT_EQ(general.DisplayName().text(), QStringLiteral("tone.wav"));
        EXPECT_EQ(general.Size().text(), QStringLiteral("529244 Bytes"));
        EXPECT_EQ(general.Length().text(), QStringLiteral("00:04")) << "the layout's length, a second above";
        EXPECT_FALSE(general.Type().text().isEmpty());
        EXPECT_FALSE(general.Icon().pixmap().isNull());
        QTest::keyClick(&sheet, Qt::Key_Escape);
    });
}

class UpdateDialogTest : public MainWindowTest {
protected:
    // The site is the local server's address plus a folder, so each test picks one reply; the
    // fetched file is kept as version.ini in the home folder.
    velomar::update::UpdateCheckSettings Settings(const std::string& folder) const
    {
        velomar::update::UpdateCheckSettings settings;
        settings.site = velomar::update::SiteAddress(server_.Address() + folder);
        settings.localCopy = home_ / "version.ini";
        return settings;
    }

    // The "new" path answers with version 403 and build 0. The "silent" path is what the close
    // test fetches while it checks that the check is still running.
    velomar::test::LocalHttpServer server_{{
        {"/new/version.ini", velomar::test::HttpReply{200, "[Gerneral]\nversion=403\nbuild=0\n"}},
        {"/silent/version.ini", velomar::test::HttpReply{200, "", false, true}},
    }};
};

TEST_F(UpdateDialogTest, NewVersionShowsItsNumbersAndTheLink)
{
    update::UpdateDialog dialog(Settings("new"));
    dialog.show();
    // Right after show the dialog holds the checking text with the link hidden; the result comes
    // later, so the test waits for it.
    EXPECT_EQ(dialog.News().text().toStdString(), app::LangString(app::kTextUpdateChecking));
    EXPECT_FALSE(dialog.Link().isVisible());
    // Version 403 and build 0 from the reply must appear as the arguments 4, 3 and 0.
    const auto expected = app::LangFormat(app::kTextUpdateAvailable, {4, 3, 0});
    ASSERT_TRUE(WaitUntil([&] { return dialog.News().text().toStdString() == expected; }));
    EXPECT_NE(expected.find("Version:4.03\n"), std::string::npos) << "version 403 is 4.03: " << expected;
    EXPECT_TRUE(dialog.Link().isVisible());
    EXPECT_TRUE(dialog.WebsiteLabel().isVisible());
    EXPECT_NE(dialog.Link().text().indexOf(QStringLiteral("update.html")), -1);
}

TEST_F(UpdateDialogTest, ClosingMidDownloadEndsAndJoinsTheWorker)
{
    update::UpdateDialog dialog(Settings("silent"));
    dialog.show();
    // Waits, at most kHangGuardMs, until the server has read the request, so the close lands while
    // the check is under way.
    ASSERT_TRUE(server_.RequestRead().WaitFor(std::chrono::milliseconds(kHangGuardMs)));
    ASSERT_TRUE(dialog.CheckRunning());
    QTest::mouseClick(&dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // CheckRunning is already false before any events are handled, so closing itself ended the
    // worker.
    EXPECT_FALSE(dialog.CheckRunning()) << "the worker is joined when the dialog closes";
    QApplication::processEvents();
    // Even after the queued events are handled the text still reads "checking", so nothing from
    // the stopped check reached the label.
    EXPECT_EQ(dialog.News().text().toStdString(), app::LangString(app::kTextUpdateChecking));
}

TEST_F(UpdateDialogTest, CommandOpensTheDialogOnTheSettingsSite)
{
    // Written before Open so the window reads this update site from its settings file.
    velomar::test::WriteFile(home_ / "Velomar.ini", "[Misc]\nUpdateSite=" + server_.Address() + "new\n");
    Open();
    bool acted = false;
    const auto expected = app::LangFormat(app::kTextUpdateAvailable, {4, 3, 0});
    // The command opens the dialog modally. The callback waits for the result inside it and closes
    // it with Escape, which lets RunCommand return.
    WhenModalOpens<update::UpdateDialog>([&](update::UpdateDialog& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return dialog.News().text().toStdString() == expected; }));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        acted = true;
    });
    ASSERT_TRUE(Window().RunCommand(kCheckNewVersion));
    EXPECT_TRUE(acted);
    // The dialog saved the reply's body byte for byte as version.ini in the home folder.
    EXPECT_EQ(velomar::test::ReadFile(home_ / "version.ini"), "[Gerneral]\nversion=403\nbuild=0\n");
}

}  // namespace
}  // namespace velomar::ui::test
