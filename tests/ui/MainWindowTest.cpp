// The main window as a whole: the usage bar through 74 and 80 minutes, the
// language switch, the exit questions, keys in the search field, dragging
// rows, the splitter, the AutoPlay verb and the settings it keeps.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "UiFixture.h"
#include "app/AutoPlayVerb.h"
#include "app/Languages.h"
#include "app/Settings.h"
#include "layout/TrackTexts.h"
#include "layout/UsageBar.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {
namespace {

using layout::kNumberColumn;
using layout::kTitleColumn;

// Totals in seconds go 2220, 4440, 4441 and then 6402, so the second file lands exactly on the
// standard disc length and the third just passes it. Usage follows the total but is capped at
// 6400.
TEST_F(MainWindowTest, TheUsageBarFollowsTheTotalsThroughSeventyFourAndEightyMinutes)
{
    Open();
    struct Step {
        const char* name;
        std::uint32_t seconds;  // each file gains one second when probed
        int total;
        bool yellow;
    };
    const auto green = QColor(60, 120, 50);
    const auto yellow = QColor(204, 204, 0);
    int rows = 0;
    for (const auto& step : {Step{"a.wav", 2219, 2220, false}, Step{"b.wav", 2219, 4440, false},
                             Step{"c.wav", 0, 4441, true}, Step{"d.wav", 1960, 6402, true}}) {
        AddByCommand({MakeWav(step.name, step.seconds)}, ++rows);
        ASSERT_TRUE(WaitIdle());
        auto& bar = Window().UsageBarWidget();
        EXPECT_EQ(bar.Usage(), std::min(step.total, 6400)) << step.name;
        const auto image = bar.grab().toImage();
        // mark is the x where the standard disc length falls on the bar's scale. At 4440 the pixel
        // left of mark is green but the one at mark is not yellow. At 4441 it is.
        const auto mark = bar.width() * layout::kStandardDiscSeconds / layout::kUsageScaleSeconds;
        // The sample row sits halfway down the bar height less the label height, so the label
        // strip is left out of the measurement.
        const int y = (bar.height() - layout::kUsageLabelHeight) / 2;
        EXPECT_EQ(image.pixelColor(3, y), green) << step.name;
        EXPECT_EQ(image.pixelColor(mark - 1, y) == green, step.total >= layout::kStandardDiscSeconds)
            << step.name;
        EXPECT_EQ(image.pixelColor(mark, y) == yellow, step.yellow) << step.name;
    }
    // 6402 seconds is shown as 106:42.
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Total Tracks:4  Total Length: 106:42");
    const auto image = Window().UsageBarWidget().grab().toImage();
    const int y = (Window().UsageBarWidget().height() - layout::kUsageLabelHeight) / 2;
    EXPECT_EQ(image.pixelColor(Window().UsageBarWidget().width() - 3, y), yellow)
        << "full to the 80-minute mark";
}

TEST_F(MainWindowTest, SwitchingToGermanRelabelsTheWholeWindowAndEnglishBringsItBack)
{
    Open();
    Window().Log().show();
    const auto actions = Window().findChildren<QAction*>();
    // The German entry is found by its command id in the action data rather than by its text, then
    // triggered.
    const auto germanEntry = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
        return a->data().toInt() == app::kFirstLanguageCommand;
    });
    ASSERT_NE(germanEntry, actions.end());
    EXPECT_EQ((*germanEntry)->text().toStdString(), "Deutsch");
    (*germanEntry)->trigger();

    // The menu actions are captured once and read again after the switch back, which shows the
    // same QAction objects are relabelled rather than rebuilt.
    const auto menus = Window().menuBar()->actions();
    EXPECT_EQ(menus[0]->text().toStdString(), "&Datei");
    EXPECT_EQ(menus[4]->text().toStdString(), "&Hilfe");
    EXPECT_EQ(Window().Action(kNewLayout)->text().toStdString(), "&Neue CD-Zusammenstellung");
    EXPECT_EQ(Window().Action(kNewLayout)->iconText().toStdString(), "Neu");
    EXPECT_EQ(Window().Action(kNewLayout)->toolTip().toStdString(), "Neue CD-Zusammenstellung anlegen");
    EXPECT_EQ(Window().Popup().actions()[0]->text().toStdString(), "Abspielen");
    EXPECT_EQ(Window().TrackList().model()->headerData(kTitleColumn, Qt::Horizontal).toString().toStdString(),
              "Titel");
    EXPECT_EQ(Window().SearchButton().text().toStdString(), "Jetzt suchen!");
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Titel gesamt: 0  Gesamtlänge: 00:00");
    EXPECT_EQ(Window().StatusPane(0).text().toStdString(), "Gerät: VELOMAR  IMAGE RECORDER");
    EXPECT_EQ(Window().windowTitle().toStdString(), "Velomar - [Neue CD-Zusammenstellung]");
    EXPECT_EQ(Window().Log().windowTitle().toStdString(), "Protokoll");
    EXPECT_EQ(Window().Log().CopyButton().text().toStdString(), "&Kopieren");
    EXPECT_TRUE((*germanEntry)->isChecked());
    // The chosen language is kept in the settings as the file name of its ini file.
    EXPECT_EQ(Window().Settings().language.filename(), "lang_deu.ini");

    Window().Action(kEnglish)->trigger();
    EXPECT_EQ(menus[0]->text().toStdString(), "&File");
    EXPECT_EQ(Window().Action(kNewLayout)->text().toStdString(), "&New CD Layout");
    EXPECT_EQ(Window().SearchButton().text().toStdString(), "Search Now!");
    EXPECT_EQ(Window().Log().windowTitle().toStdString(), "Log");
    EXPECT_TRUE(Window().Action(kEnglish)->isChecked());
}

TEST_F(MainWindowTest, ExitWithAModifiedLayoutAsksAndFollowsTheAnswer)
{
    struct Case {
        app::MessageAnswer answer;
        bool exits;
        bool saved;
    };
    // Each case builds a fresh window with one added track, so Exit has a modified layout to ask
    // about. Cancel keeps the window and writes nothing, No exits unsaved, and Yes exits after
    // saving to the queued file.
    for (const auto& c :
         {Case{app::MessageAnswer::Cancel, false, false}, Case{app::MessageAnswer::No, true, false},
          Case{app::MessageAnswer::Yes, true, true}}) {
        Open();
        AddByCommand({MakeWav("track.wav", 2)}, 1);
        const auto file = music_ / "on-exit.m3u";
        // The file is removed first, so its existence afterwards reflects only this case's answer.
        std::filesystem::remove(file);
        presenter_.shown.clear();
        presenter_.answers.push_back(c.answer);
        dialogs_.toSave.push_back({file, layout::playlist::PlaylistKind::M3u});
        Window().RunCommand(kExit);
        EXPECT_EQ(Window().Exited(), c.exits);
        EXPECT_EQ(Window().isVisible(), !c.exits);
        EXPECT_EQ(std::filesystem::exists(file), c.saved);
        ASSERT_FALSE(presenter_.shown.empty());
        EXPECT_EQ(presenter_.shown[0], "The CD layout is modified. Do you want to save it?");
        // The unused save entry is dropped and the layout reset before the window is destroyed, so
        // nothing carries into the next case and the next Open builds a new window.
        dialogs_.toSave.clear();
        Window().Layout().NewLayout();
        window_.reset();
    }
}

TEST_F(MainWindowTest, TheCloseBoxIsTheExitCommandAndEscNeverClosesTheWindow)
{
    Open();
    AddByCommand({MakeWav("track.wav", 2)}, 1);
    // Esc leaves the window open. Closing asks once and Cancel keeps it open. CancelPath then
    // exits, and the message count staying at one shows it asked nothing.
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_TRUE(Window().isVisible());
    presenter_.answers.push_back(app::MessageAnswer::Cancel);
    EXPECT_FALSE(Window().close());
    EXPECT_EQ(presenter_.shown.size(), 1u);
    Window().CancelPath();
    EXPECT_TRUE(Window().Exited()) << "the cancel path does not ask about the layout";
    EXPECT_EQ(presenter_.shown.size(), 1u);
}

TEST_F(MainWindowTest, KeysTypedInTheSearchFieldEditTheTextAndRunNoCommand)
{
    Open();
    AddByCommand({MakeWav("a.wav", 2), MakeWav("b.wav", 2)}, 2);
    // Row 0 is selected and row 1's check box cleared first, so any key that leaked from the field
    // into the list would change the row count or the checks.
    Window().TrackList().selectionModel()->select(Window().TrackList().model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ClickCheckBox(1);
    ASSERT_TRUE(WaitIdle());
    auto& field = Window().SearchText();
    field.setFocus();
    QTest::keyClicks(&field, "queen");
    // Ctrl+A and Ctrl+C copy "queen", Del clears it, and Ctrl+Z restores it. End then Ctrl+V
    // appends the copy, giving "queenqueen". Ctrl+A and Ctrl+X cut it all.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_TRUE(field.text().isEmpty());
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text().toStdString(), "queen");
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.text().toStdString(), "queenqueen");
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(field.text().isEmpty());

    EXPECT_EQ(ShownRows(), 2) << "Del deleted no row";
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false})) << "Ctrl+A checked no row";
    // Copy TOC shows a success message, as the last test shows, so an empty message list means it
    // never ran.
    EXPECT_EQ(presenter_.shown.size(), 0u) << "Ctrl+C copied no table of contents";
}

TEST_F(MainWindowTest, AFastDragPutsTheRowUnderThePointerAndEscStopsIt)
{
    Open();
    AddByCommand({MakeWav("A.wav", 2), MakeWav("B.wav", 2), MakeWav("C.wav", 2), MakeWav("D.wav", 2),
                  MakeWav("E.wav", 2)},
                 5);
    ASSERT_TRUE(WaitIdle());
    auto* viewport = Window().TrackList().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(0));
    // A hand-built move event carries LeftButton in its held buttons and jumps from row 0 straight
    // to row 3 in one step. A still lands at index 3, with B, C and D shifted up.
    QMouseEvent fastMove(QEvent::MouseMove, RowCentre(3), viewport->mapToGlobal(RowCentre(3)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &fastMove);
    EXPECT_TRUE(Window().Dragging());
    EXPECT_EQ(Column(kTitleColumn), (std::vector<std::string>{"B", "C", "D", "A", "E"}));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(3));
    EXPECT_FALSE(Window().Dragging());
    // After release the numbers run 1 to 5 again and the moved row stays selected.
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3", " 4", " 5"}));
    EXPECT_TRUE(RowSelected(3));

    // E is dragged from row 4 to row 2, giving B, C, E, D, A. Esc ends the drag, so the later move
    // to row 0 no longer reorders anything.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(4));
    QMouseEvent up(QEvent::MouseMove, RowCentre(2), viewport->mapToGlobal(RowCentre(2)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);
    QTest::keyClick(&Window().TrackList(), Qt::Key_Escape);
    EXPECT_FALSE(Window().Dragging());
    QMouseEvent later(QEvent::MouseMove, RowCentre(0), viewport->mapToGlobal(RowCentre(0)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &later);
    EXPECT_EQ(Column(kTitleColumn), (std::vector<std::string>{"B", "C", "E", "D", "A"}))
        << "Esc stops it where it is";
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(0));
}

TEST_F(MainWindowTest, TheSearchPanelNeverGetsNarrowerThan255AndHidingItWidensTheList)
{
    Open();
    // A 10-pixel panel is asked for, but the panel stays at least kMinimumSplit wide. Hiding it
    // then widens the list by nearly that amount, within 20 pixels of slack.
    Window().Splitter().setSizes({10, 990});
    QApplication::processEvents();
    EXPECT_GE(Window().SearchPanel().width(), kMinimumSplit);
    const int withPanel = Window().TrackList().width();
    Window().RunCommand(kSearchPanel);
    QApplication::processEvents();
    EXPECT_FALSE(Window().SearchPanel().isVisible());
    EXPECT_GT(Window().TrackList().width(), withPanel + kMinimumSplit - 20);
    EXPECT_FALSE(Window().Action(kSearchPanel)->isChecked());
    EXPECT_EQ(Window().Settings().searchPanel, 0);
}

TEST_F(MainWindowTest, TheAutoPlayVerbIsClearedWhileTheWindowLivesAndPlacementAndColumnsAreKept)
{
    // The stored AutoPlay verb for audio CDs reads "Play" before Open, empty while the window
    // lives, and "Play" again once the window is closed and destroyed.
    store_.values[std::string(app::kAudioCdVerbKey)] = "Play";
    Open();
    EXPECT_EQ(store_.values[std::string(app::kAudioCdVerbKey)], "");
    // showNormal comes before setGeometry, so the reloaded settings record the window as not
    // maximized, at 900 by 500.
    Window().showNormal();
    Window().setGeometry(40, 50, 900, 500);
    Window().TrackList().setColumnWidth(kTitleColumn, 222);
    ASSERT_TRUE(Window().close());
    window_.reset();
    EXPECT_EQ(store_.values[std::string(app::kAudioCdVerbKey)], "Play");

    const auto settings = app::LoadSettings(platform::AppPaths{home_.Path(), home_.Path(), home_.Path()});
    EXPECT_EQ(settings.titleWidth, 222);
    EXPECT_EQ(settings.maximized, 0);
    EXPECT_EQ(settings.windowWidth, 900);
    EXPECT_EQ(settings.windowHeight, 500);
}

TEST_F(MainWindowTest, CommandsWithoutTheirWindowsStayDisabledAndTheRestFollowTheRules)
{
    Open();
    // With an empty layout, commands that need rows or a selection are off. The listed commands
    // stay on, and Eject is on because the current device is the image recorder.
    EXPECT_FALSE(Window().IsCommandEnabled(kBurnNow)) << "the layout has no rows";
    EXPECT_FALSE(Window().IsCommandEnabled(kPlay)) << "no row to play";
    EXPECT_FALSE(Window().IsCommandEnabled(kProperty)) << "no row is selected";
    for (const int id : {kErase, kCdTextInfo, kPrintCover, kVolumeControl, kOptions, kNoSkins, kCheckNewVersion,
                         kImportTracks}) {
        EXPECT_TRUE(Window().IsCommandEnabled(id)) << id;
    }
    EXPECT_FALSE(Window().IsCommandEnabled(kSaveLayout));
    EXPECT_FALSE(Window().IsCommandEnabled(kDeleteAll));
    EXPECT_FALSE(Window().IsCommandEnabled(kCopyToc));
    EXPECT_TRUE(Window().IsCommandEnabled(kEject)) << "the image recorder is a recorder";
    EXPECT_EQ(Window().StatusPane(0).text().toStdString(), "Device: VELOMAR  IMAGE RECORDER");

    // Separators are recorded as "|" so the whole toolbar order, groups included, is compared at
    // once.
    const auto tools = Window().ToolBar().actions();
    std::vector<std::string> labels;
    for (auto* action : tools) {
        labels.push_back(action->isSeparator() ? "|" : action->iconText().toStdString());
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"New", "Open", "Save", "|", "Add", "Import", "Delete", "Move Up",
                                        "Move Down", "|", "Play", "Property", "|", "Burn Now!", "CD Label"}));
    EXPECT_EQ(Window().Action(kAddFiles)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    EXPECT_EQ(Window().Action(kDeleteSelected)->shortcut(), QKeySequence(Qt::Key_Delete));
}

TEST_F(MainWindowTest, ThePopupOpensInsideTheListAndCopyTocPutsTheTableOnTheClipboard)
{
    Open();
    AddByCommand({MakeWav("first.wav", 61), MakeWav("second.wav", 2)}, 2);
    ASSERT_TRUE(WaitIdle());
    auto& list = Window().TrackList();
    // The popup is requested by a context-menu event at row 0's centre on the viewport. WaitUntil
    // allows for it becoming visible only after the event is handled.
    QContextMenuEvent request(QContextMenuEvent::Mouse, RowCentre(0), list.viewport()->mapToGlobal(RowCentre(0)));
    QApplication::sendEvent(list.viewport(), &request);
    ASSERT_TRUE(WaitUntil([&] { return Window().Popup().isVisible(); }));
    std::vector<std::string> labels;
    for (auto* action : Window().Popup().actions()) {
        labels.push_back(action->isSeparator() ? "|" : action->text().toStdString());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Play", "Add File(s)...", "Delete", "Clear Search Result", "|",
                                                "Move Up", "Move Down", "Property"}));
    Window().Popup().hide();

    // With one second added per probed file, 61 and 2 seconds show as [01:02] and [00:03]. The
    // entries follow each other with no separator, and one newline ends the text.
    ASSERT_TRUE(Window().RunCommand(kCopyToc));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "01  Unknown Artist - first  [01:02]02  Unknown Artist - second  [00:03]\n");
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{"Successfully copy the TOC to clipboard."});
}

}  // namespace
}  // namespace velomar::ui::test
