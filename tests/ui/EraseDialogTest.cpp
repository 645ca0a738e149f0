// The erase dialog over the image recorder: a written CD-RW ends blank with
// the elapsed time and the recorder's progress shown while it erases, no disc gives message 331, and the
// disc chooser puts the disc the user picks into the recorder.
#include "UiFixture.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "ui/CommandTable.h"
#include "ui/burn/EraseDialog.h"
#include "ui/burn/ImageDiscChooser.h"

namespace velomar::ui::test {
namespace {

using drive::emulated::DiscPreset;

class EraseFlowTest : public MainWindowTest {
protected:
    void SetUp() override { Open(); }

    drive::EmulatedDrive& ImageRecorder() { return *Window().RecorderState().ImageRecorder(); }

    burn::EraseDialog& OpenEraseDialog()
    {
        EXPECT_TRUE(Window().RunCommand(kErase));
        auto* dialog = Window().OpenEraseDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
};

TEST_F(EraseFlowTest, AWrittenCdRwEndsBlankShowingTheElapsedTimeMeanwhile)
{
    ImageRecorder().InsertBlankDisc(DiscPreset::WrittenCdRw);
    auto& dialog = OpenEraseDialog();
    EXPECT_EQ(dialog.DiscChooser().Discs().currentText().toStdString(),
              app::LangString(app::kTextImageDiscWrittenCdRw));
    EXPECT_EQ(dialog.Methods().count(), 2);
    EXPECT_EQ(dialog.Description().text().toStdString(), app::LangString(app::kTextQuickEraseDescription));
    dialog.Methods().setCurrentRow(1);
    EXPECT_EQ(dialog.Description().text().toStdString(), app::LangString(app::kTextFullEraseDescription));
    QTest::mouseClick(&dialog.EraseButton(), Qt::LeftButton);
    // The recorder answers busy after BLANK with its progress, a quarter
    // more each second: the elapsed time shows with what it reports.
    const auto progress = "\n" + app::LangFormat(app::kTextEraseProgress, {std::int64_t{25}});
    ASSERT_TRUE(WaitUntil([&] { return dialog.Description().text().toStdString().ends_with(progress); }))
        << dialog.Description().text().toStdString() << "|" << presenter_.shown.size();
    // Above it the elapsed time of a few seconds.
    std::string shown = dialog.Description().text().toStdString();
    shown.resize(shown.size() - progress.size());
    bool elapsedShown = false;
    for (std::int64_t second = 0; second < 30; ++second) {
        elapsedShown = elapsedShown || shown == app::LangFormat(app::kTextEraseElapsed, {std::int64_t{0}, second});
    }
    EXPECT_TRUE(elapsedShown) << shown;
    EXPECT_FALSE(dialog.CancelButton().isEnabled());
    EXPECT_FALSE(dialog.Methods().isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(Window().OpenEraseDialog(), &dialog);
    ASSERT_TRUE(WaitUntil([&] { return Window().OpenEraseDialog() == nullptr; }));
    EXPECT_EQ(ImageRecorder().HeldDisc(), DiscPreset::BlankCdRw);
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(EraseFlowTest, NoDiscSays331AndTheChooserPutsTheChosenDiscIn)
{
    ImageRecorder().RemoveMedium();
    auto& dialog = OpenEraseDialog();
    auto& discs = dialog.DiscChooser().Discs();
    ASSERT_EQ(discs.count(), 5);
    EXPECT_EQ(discs.currentText().toStdString(), app::LangString(app::kTextImageDiscOther));
    QTest::mouseClick(&dialog.EraseButton(), Qt::LeftButton);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown.back(), app::LangString(app::kTextNoDiscToErase));
    EXPECT_EQ(Window().OpenEraseDialog(), &dialog);
    EXPECT_TRUE(dialog.EraseButton().isEnabled());

    const std::vector<std::pair<int, DiscPreset>> choices{{1, DiscPreset::BlankCdR74},
                                                          {3, DiscPreset::WrittenCdRw},
                                                          {0, DiscPreset::BlankCdR80},
                                                          {2, DiscPreset::BlankCdRw}};
    for (const auto& [index, preset] : choices) {
        Q_EMIT discs.activated(index);
        EXPECT_EQ(ImageRecorder().HeldDisc(), preset) << index;
        EXPECT_EQ(discs.currentIndex(), index);
        EXPECT_EQ(discs.count(), 4);
    }
    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return Window().OpenEraseDialog() == nullptr; }));
}

}  // namespace
}  // namespace velomar::ui::test
