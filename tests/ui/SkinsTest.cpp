// Skins on the real main window: the shipped skins load and paint the
// window's areas, "No Skins" gives the plain look and forgets the skin, and a
// skin with a missing key or an unreadable picture changes nothing and says
// which.
#include <QAction>
#include <QApplication>
#include <QToolBar>

#include "UiFixture.h"
#include "app/Skins.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {
namespace {

namespace fs = std::filesystem;

// What the window shows of a skin: the textures of its areas.
struct Look {
    // Each field is a texture's cacheKey; the tests read 0 as no texture in that area.
    qint64 window;
    qint64 list;
    qint64 toolbar;
    qint64 tree;
    QColor selectedText;
    QColor selection;

    // The defaulted comparison covers all six fields, so a refused skin must leave every area
    // exactly as it was.
    bool operator==(const Look&) const = default;
};

class SkinsTest : public MainWindowTest {
protected:
    // A data folder of the test's own: the shipped skins and whatever the
    // test adds.
    SkinsTest()
    {
        // The copy is recursive because the skins' pictures sit in subfolders, such as the slate
        // paths named in the test files.
        fs::copy(fs::path(VELOMAR_SOURCE_ROOT) / "data" / "Skins", data_.Path() / "Skins",
                 fs::copy_options::recursive);
    }

    // The transport knows only the image recorder, so no drive is probed, and skins come from
    // data_ rather than the source tree.
    void OpenWithData()
    {
        const platform::AppPaths paths{home_.Path(), data_.Path(), home_.Path()};
        auto imagesOnly = [](const app::Settings& settings,
                             std::shared_ptr<drive::EmulatedDrive> imageRecorder) {
            return drive::discovery::MakeImageRecorderTransport(settings, std::move(imageRecorder));
        };
        window_ = std::make_unique<MainWindow>(
            MainWindowServices{paths, presenter_, dialogs_, store_, imagesOnly, nullptr, {}});
        window_->resize(900, 500);
        window_->show();
        QApplication::processEvents();
    }

    void SaveSkinSetting(const fs::path& skin)
    {
        // Replaces the whole settings file with just the MISC Skin key.
        velomar::test::WriteFile(home_ / "Velomar.ini", "[MISC]\nSkin=" + skin.string() + "\n");
    }

    // Finds the skin by its display name, then triggers the action whose data equals that skin's
    // command id; processing events lets the change apply before the test looks.
    void Choose(const std::string& name)
    {
        for (const auto& skin : window_->Skins()) {
            if (skin.name == name) {
                for (auto* action : window_->findChildren<QAction*>()) {
                    if (action->data().toInt() == skin.commandId) {
                        action->trigger();
                        QApplication::processEvents();
                        return;
                    }
                }
            }
        }
        ADD_FAILURE() << "no skin " << name << " in the menu";
    }

    Look Shown()
    {
        // The toolbar is read from the window's band picture rather than a palette.
        return Look{window_->palette().brush(QPalette::Window).texture().cacheKey(),
                    window_->TrackList().palette().brush(QPalette::Base).texture().cacheKey(),
                    window_->ToolbarBandPicture().cacheKey(),
                    window_->FolderTree().palette().brush(QPalette::Base).texture().cacheKey(),
                    window_->TrackList().palette().color(QPalette::HighlightedText),
                    window_->TrackList().palette().color(QPalette::Highlight)};
    }

    fs::path Skins() const { return data_.Path() / "Skins"; }

    velomar::test::TempFolder data_;
};

TEST_F(SkinsTest, TheDefaultSkinIsShownAtStartAndEachShippedSkinCanBeChosen)
{
    OpenWithData();
    // Two skins are shipped, and marble is shown at start although no skin setting was written.
    ASSERT_EQ(window_->Skins().size(), 2u);
    ASSERT_TRUE(window_->Skin());
    EXPECT_EQ(window_->Skin()->file, Skins() / "marble.ini");
    const Look marble = Shown();
    EXPECT_NE(marble.window, 0);
    EXPECT_NE(marble.list, 0);
    EXPECT_NE(marble.toolbar, 0);
    EXPECT_NE(marble.tree, 0);
    EXPECT_EQ(marble.selectedText, QColor(0, 0, 255)) << "a selected row's text is blue on a skin";
    // On a skin the selection colour is fully transparent.
    EXPECT_EQ(marble.selection.alpha(), 0) << "and the picture shows through";
    for (const auto& picture : window_->Skin()->pictures) {
        EXPECT_FALSE(picture.isNull());
    }

    Choose("Slate");
    ASSERT_TRUE(window_->Skin());
    EXPECT_EQ(window_->Skin()->file, Skins() / "slate.ini");
    EXPECT_EQ(window_->Settings().skin, Skins() / "slate.ini");
    const Look slate = Shown();
    // Every area's texture differs between the two shipped skins.
    EXPECT_NE(slate.window, marble.window);
    EXPECT_NE(slate.list, marble.list);
    EXPECT_NE(slate.toolbar, marble.toolbar);
    EXPECT_NE(slate.tree, marble.tree);
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(SkinsTest, NoSkinsShowsThePlainLookWithTheDefaultToolbarAndForgetsTheSkin)
{
    OpenWithData();
    // With No Skins the list and window lose their textures while the toolbar keeps a default
    // band, and the selection turns opaque.
    ASSERT_TRUE(window_->RunCommand(kNoSkins));
    EXPECT_FALSE(window_->Skin());
    EXPECT_TRUE(window_->Settings().skin.empty());
    const Look plain = Shown();
    EXPECT_EQ(plain.list, 0) << "the list paints in its colours";
    EXPECT_EQ(plain.window, 0);
    EXPECT_NE(plain.toolbar, 0) << "the default toolbar band";
    EXPECT_NE(plain.selectedText, QColor(0, 0, 255));
    EXPECT_EQ(plain.selection.alpha(), 255);
    EXPECT_TRUE(window_->Action(kNoSkins)->isChecked());
}

TEST_F(SkinsTest, ASkinWithAMissingKeyOrAnUnreadablePictureChangesNothingAndSaysWhich)
{
    // broken.ini names three areas but lacks Folder_Tree, the key its message must name.
    velomar::test::WriteFile(Skins() / "broken.ini",
                             "[General]\nName=Broken\n[Background]\nMain_Window=slate\\main.bmp\n"
                             "Track_List=slate\\list.bmp\nTOOLBAR=slate\\toolbar.bmp\n");
    // garbled.bmp begins with BM yet is no picture. unreadable.ini writes its name in upper case,
    // and the message names it as the file on disk is named.
    velomar::test::WriteFile(Skins() / "garbled.bmp", "BM not a picture at all");
    velomar::test::WriteFile(
        Skins() / "unreadable.ini",
        "[General]\nName=Unreadable\n[Background]\nMain_Window=slate\\main.bmp\n"
        "Track_List=slate\\list.bmp\nTOOLBAR=GARBLED.BMP\nFolder_Tree=slate\\tree.bmp\n");
    OpenWithData();
    const Look marble = Shown();
    // Kept to show that a refused skin leaves the stored setting as it was.
    const auto settingBefore = window_->Settings().skin;

    Choose("Broken");
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0],
              "The skin broken.ini cannot be used, so the window stays as it was: the key Folder_Tree of the "
              "section Background is missing or empty");
    EXPECT_EQ(Shown(), marble);
    EXPECT_EQ(window_->Settings().skin, settingBefore);

    Choose("Unreadable");
    // Messages accumulate across choices, so the second refusal is at index 1.
    ASSERT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(
        presenter_.shown[1],
        "The skin unreadable.ini cannot be used, so the window stays as it was: the picture garbled.bmp "
        "cannot be read");
    EXPECT_EQ(Shown(), marble);
    EXPECT_EQ(window_->Settings().skin, settingBefore);
    ASSERT_TRUE(window_->Skin());
    EXPECT_EQ(window_->Skin()->file, Skins() / "marble.ini");
}

TEST_F(SkinsTest, ABrokenSavedSkinStartsThePlainLookAndIsLogged)
{
    // A saved skin that lacks keys is refused at start: the plain look, no message box, and a log
    // line instead.
    velomar::test::WriteFile(Skins() / "broken.ini",
                             "[General]\nName=Broken\n[Background]\nMain_Window=x.bmp\n");
    SaveSkinSetting(Skins() / "broken.ini");
    OpenWithData();
    EXPECT_FALSE(window_->Skin());
    EXPECT_EQ(Shown().list, 0);
    EXPECT_TRUE(presenter_.shown.empty()) << "no box before the window is up";
    // The log line can arrive after the window is up, so each poll runs the event loop before
    // reading the log.
    ASSERT_TRUE(WaitUntil([&] {
        QApplication::processEvents();
        return window_->Log().Text().toPlainText().contains(QStringLiteral("broken.ini cannot be used"));
    }));
}

TEST_F(SkinsTest, AnEmptySkinSettingStartsWithoutSkinImages)
{
    // An empty Skin= differs from having no key: with no key marble is shown, while an empty value
    // starts without any skin images.
    velomar::test::WriteFile(home_ / "Velomar.ini", "[MISC]\nSkin=\n");
    OpenWithData();
    EXPECT_FALSE(window_->Skin());
    EXPECT_EQ(Shown().window, 0);
}

}  // namespace
}  // namespace velomar::ui::test
