// Moving, deleting, saving and reopening the layout as M3U and PLS files
// through the window's commands and keys.
#include <QApplication>

#include "UiFixture.h"
#include "layout/TrackTexts.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {
namespace {

using layout::kNumberColumn;
using layout::kTitleColumn;

class LayoutFileTest : public MainWindowTest {
protected:
    // Every test starts with the three added titles in the order one, two, three, which the later
    // tests check against.
    void SetUp() override
    {
        Open();
        AddByCommand({MakeWav("one.wav", 3), MakeWav("two.wav", 4), MakeWav("three.wav", 5)}, 3);
    }

    // The list is focused before the click on the row's centre, so the key presses that follow
    // reach the list with that row current.
    void SelectRow(int row)
    {
        auto& list = Window().TrackList();
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(row));
    }

    // Returns the title column as shown, from top to bottom.
    std::vector<std::string> Titles() { return Column(kTitleColumn); }
};

TEST_F(LayoutFileTest, KeysMoveAndDeleteTheSelectedRow)
{
    // Row 2 holds "three". Ctrl+Up moves it to index 1 and then to 0, where Move Up becomes
    // disabled and a third press changes nothing.
    SelectRow(2);
    EXPECT_FALSE(Window().IsCommandEnabled(kMoveDown)) << "the last row cannot move down";
    QTest::keyClick(&Window().TrackList(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "three", "two"}));
    QTest::keyClick(&Window().TrackList(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"three", "one", "two"}));
    EXPECT_FALSE(Window().IsCommandEnabled(kMoveUp));
    QTest::keyClick(&Window().TrackList(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"three", "one", "two"}))
        << "Ctrl+Up on the first row does nothing";

    // Delete removes "three" at index 0. The numbers restart from 1, and the selection stays at
    // index 0, which now holds "one".
    QTest::keyClick(&Window().TrackList(), Qt::Key_Delete);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2"}));
    EXPECT_TRUE(RowSelected(0))
        << "the row now at that index is selected";
}

TEST_F(LayoutFileTest, SavedPlaylistsOpenAgainInTheSameOrder)
{
    // Moving "one" down gives two, one, three. After the third row's check box is clicked, only
    // two and one come back from either saved file.
    SelectRow(0);
    Window().RunCommand(kMoveDown);
    ClickCheckBox(2);
    ASSERT_TRUE(WaitIdle());
    const std::vector<std::string> expected{"two", "one"};

    for (const auto kind : {layout::playlist::PlaylistKind::M3u, layout::playlist::PlaylistKind::Pls}) {
        const auto name = kind == layout::playlist::PlaylistKind::M3u ? "saved" : "listed";
        const auto file =
            music_ / (std::string(name) + (kind == layout::playlist::PlaylistKind::M3u ? ".m3u" : ".pls"));
        // The save dialog returns a name with no extension plus a kind, and the file checked is
        // that name with .m3u or .pls.
        dialogs_.toSave.push_back({music_ / name, kind});
        ASSERT_TRUE(Window().RunCommand(kSaveLayoutAs));
        ASSERT_TRUE(std::filesystem::exists(file)) << "the filter's extension is added to a bare name";
        EXPECT_EQ(Window().windowTitle().toStdString(), "Velomar - [" + std::string(name) + "]");
        EXPECT_FALSE(Window().IsCommandEnabled(kSaveLayout));

        dialogs_.toOpen.push_back(file);
        ASSERT_TRUE(Window().RunCommand(kOpenLayout));
        ASSERT_TRUE(WaitForRows(2));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Titles(), expected) << name;

        // Adding "three" back and clicking its check box modifies the layout again. The queued No
        // is meant for the question that the next open asks about it.
        AddByCommand({music_ / "three.wav"}, 3);
        ClickCheckBox(2);
        ASSERT_TRUE(WaitIdle());
        presenter_.answers.push_back(app::MessageAnswer::No);
    }
}

TEST_F(LayoutFileTest, SaveAsRefusesANameOfAnotherKindAndWritesNothing)
{
    // A .txt name with the M3U kind is refused. No file is written, one message naming the file is
    // shown, and the layout stays modified and untitled.
    dialogs_.toSave.push_back({music_ / "layout.txt", layout::playlist::PlaylistKind::M3u});
    ASSERT_TRUE(Window().RunCommand(kSaveLayoutAs));
    EXPECT_FALSE(std::filesystem::exists(music_ / "layout.txt"));
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_NE(presenter_.shown[0].find("layout.txt"), std::string::npos);
    EXPECT_TRUE(Window().Layout().Modified());
    EXPECT_EQ(Window().windowTitle().toStdString(), "Velomar - [New CD Layout]");
}

TEST_F(LayoutFileTest, OpeningAFileOfAnotherKindLeavesTheLayoutAsItWas)
{
    presenter_.answers.push_back(app::MessageAnswer::No);
    // A .wav file is offered as a layout. processEvents lets any queued work run before the titles
    // are checked to still be one, two, three.
    dialogs_.toOpen.push_back(music_ / "one.wav");
    Window().RunCommand(kOpenLayout);
    QApplication::processEvents();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace velomar::ui::test
