// The mini player window: opened by Play and by a double-click on a row, at
// its stored place, playing into a WAV file instead of the sound card.
#include <QTest>
#include <QFile>

#include "UiFixture.h"
#include "player/OutputChoice.h"
#include "ui/CommandTable.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui::test {
namespace {

// For the life of each test, the audio file variable points at home_/heard.wav, so the player
// writes there rather than opening the sound card.
class PlayerWindowTest : public MainWindowTest {
protected:
    PlayerWindowTest()
    {
        // QFile::encodeName turns the path into the local 8-bit form that an environment value
        // needs.
        qputenv(velomar::player::kAudioFileVariable, QFile::encodeName(QString::fromStdString((home_ / "heard.wav").string())));
    }
    // Unsetting the variable keeps it from reaching tests that run after this fixture.
    ~PlayerWindowTest() override { qunsetenv(velomar::player::kAudioFileVariable); }
};

TEST_F(PlayerWindowTest, PlayOpensThePlayerAtItsPlaceAndClosingKeepsThePlace)
{
    Open();
    AddByCommand({MakeWav("first.wav", 3), MakeWav("second.wav", 2)}, 2);
    // A click on row 0 selects it, so Play is enabled and starts with first.wav.
    QTest::mouseClick(Window().TrackList().viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_TRUE(Window().IsCommandEnabled(kPlay));
    EXPECT_EQ(Window().Action(kPlay)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    ASSERT_TRUE(Window().RunCommand(kPlay));
    player::PlayerWindow* player = Window().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->OutputOpen());
    EXPECT_EQ(player->size(), QSize(240, 90));
    EXPECT_EQ(player->pos(), QPoint(Window().Settings().playerX, Window().Settings().playerY));
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("first.wav")));
    EXPECT_EQ(player->Button(player::kPlayerStop).accessibleName(), QStringLiteral("Stop"));
    // Once the engine has stopped, the title names second.wav, so play went on to the next row
    // before stopping.
    ASSERT_TRUE(WaitUntil([&] { return !player->Engine().IsPlaying(); }));
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("second.wav"))) << "the next row followed";

    player->move(123, 45);
    player->close();
    // The place is stored only once the player is gone, so the test waits for Player() to be null
    // before reading the settings.
    ASSERT_TRUE(WaitUntil([&] { return Window().Player() == nullptr; }));
    EXPECT_EQ(Window().Settings().playerX, 123);
    EXPECT_EQ(Window().Settings().playerY, 45);
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(PlayerWindowTest, ADoubleClickPlaysTheRowAndDeletingItStopsThePlay)
{
    Open();
    AddByCommand({MakeWav("first.wav", 3), MakeWav("long.wav", 120)}, 2);
    QTest::mouseDClick(Window().TrackList().viewport(), Qt::LeftButton, {}, RowCentre(1));
    player::PlayerWindow* player = Window().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Engine().CurrentRow(), Window().Layout().RowKey(1));
    EXPECT_TRUE(player->TitleText().text().contains(QStringLiteral("long.wav")));

    // Only the playing row is selected, so deleting it must stop the engine.
    Window().Layout().SelectOnly(1);
    ASSERT_TRUE(Window().RunCommand(kDeleteSelected));
    EXPECT_FALSE(player->Engine().IsPlaying());
}

}  // namespace
}  // namespace velomar::ui::test
