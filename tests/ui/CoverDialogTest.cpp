// The cover dialog: its start, the radio groups, the mouse and keys on the
// preview, Font..., Insert Text, the background menu, the German labels, and
// printing into a PDF file measured with pdftoppm at 300 dpi.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cmath>
#include <deque>

#include "UiFixture.h"
#include "app/Languages.h"
#include "app/Texts.h"
#include "layout/cover/CoverGeometry.h"
#include "support/PdfPage.h"
#include "support/RecordingPresenter.h"
#include "ui/CommandTable.h"
#include "ui/cover/CoverDialog.h"
#include "ui/cover/CoverPaint.h"

namespace velomar::ui::cover {
namespace {

using layout::cover::CoverRect;
using velomar::test::TempFolder;

// Resolution at which the printed PDF is rasterised; the millimetre checks convert with it, so 300
// / 25.4 gives about 11.81 pixels per millimetre and 20 mm lands near pixel 236.2.
constexpr int kPrintDpi = 300;

// Answers every dialog the cover dialog asks for without showing one: each call records what it
// was offered, then returns the next answer a test queued beforehand, so a test scripts OK and
// Cancel in order.
class ScriptedCoverDialogs final : public CoverDialogs {
public:
    // Keeps the text offered for editing and answers from the texts queue; a queued nullopt plays
    // Cancel.
    std::optional<std::string> EditText(QWidget*, const std::string& text) override
    {
        editedTexts.push_back(text);
        return Next(texts);
    }
    // Keeps the font and colour the dialog starts from, so a test can check that they come from
    // the selected block.
    std::optional<ChosenFont> ChooseFont(QWidget*, const QFont& font, const QColor& colour) override
    {
        fontsOffered.push_back({font, colour});
        return Next(fonts);
    }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&) override { return Next(colours); }
    // Keeps the filters offered so a test can check the first one; the start folder is ignored.
    std::optional<std::filesystem::path> ChoosePicture(QWidget*, const std::filesystem::path&,
                                                       const QStringList& filters) override
    {
        pictureFilters = filters;
        return Next(pictures);
    }
    // The document name is read before anything else, so it is recorded even when the print dialog
    // is cancelled; without a pdf path the answer is false, as Cancel, and nothing is printed.
    bool SetUpPrinter(QWidget*, QPrinter& printer) override
    {
        documentName = printer.docName();
        if (!pdf) {
            return false;
        }
        // Sends the print into the PDF file at the given path.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf->string()));
        return true;
    }

    // Each queue is read front first, one answer per dialog call; once a queue is empty every
    // further call answers nullopt, as if cancelled.
    std::deque<std::optional<std::string>> texts;
    std::deque<std::optional<ChosenFont>> fonts;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<std::filesystem::path>> pictures;
    std::optional<std::filesystem::path> pdf;  // none: the print dialog is cancelled

    // What the dialogs were asked with, in call order.
    std::vector<std::string> editedTexts;
    std::vector<ChosenFont> fontsOffered;
    QStringList pictureFilters;
    QString documentName;

private:
    // Pops the front answer; an empty queue yields nullopt, so a test that queues nothing sees
    // every dialog of that kind cancelled.
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The data folder in the source tree, from which the language files and images/cover.jpg are read.
std::filesystem::path DataFolder()
{
    return std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data";
}

// Each test starts with English loaded, the dialog shown over three track titles, and the scripted
// dialogs and recording presenter wired in; processEvents lets the dialog lay out and paint before
// the test looks at bounds or pixels.
class CoverDialogTest : public ::testing::Test {
protected:
    CoverDialogTest()
    {
        // English is selected before the dialog is built, so the labels the tests compare are the
        // English ones.
        app::SelectLanguageFile(DataFolder() / "Language/lang_eng.ini", Paths());
        dialog_ = std::make_unique<CoverDialog>(CoverDialogServices{DataFolder(), presenter_, dialogs_},
                                                std::vector<std::string>{"Harbour Lights", "Copper Sky", "Low Tide"});
        dialog_->show();
        QApplication::processEvents();
    }
    ~CoverDialogTest() override
    {
        // The dialog goes first, then English is selected again, so the German test leaves no
        // other language behind for the next test.
        dialog_.reset();
        app::SelectLanguageFile(DataFolder() / "Language/lang_eng.ini", Paths());
    }
    // The first and third paths point into the temporary folder and the second at the data folder,
    // so settings written during a test stay inside the temporary folder.
    platform::AppPaths Paths() const { return {home_.Path(), DataFolder(), home_.Path()}; }

    // Items are indexed in layout order: 0 the album title, 1 the album artist, 2 the numbered
    // track list.
    const layout::cover::CoverItem& Item(std::size_t index) const { return dialog_->Editor().Items()[index]; }
    // Centre of the block's bounds in preview pixels, rounded down by integer division; bounds
    // left 40, top 100, width 61, height 21 give (70, 110).
    QPoint Centre(std::size_t index) const
    {
        const auto& bounds = Item(index).bounds;
        return {bounds.left + bounds.width / 2, bounds.top + bounds.height / 2};
    }
    void MoveTo(QPoint point) { QTest::mouseMove(&dialog_->Preview(), point); }
    // Moves the pointer onto the block's centre before clicking, so press and release land where
    // the preview last saw the mouse.
    void Click(std::size_t index)
    {
        const auto at = Centre(index);
        MoveTo(at);
        QTest::mouseClick(&dialog_->Preview(), Qt::LeftButton, {}, at);
    }
    // One flag per item in item order, so a test compares the whole selection at once.
    std::vector<bool> Selected() const
    {
        std::vector<bool> flags;
        for (const auto& item : dialog_->Editor().Items()) {
            flags.push_back(item.selected);
        }
        return flags;
    }
    // Grabs a fresh rendering of the preview for each pixel read, so it shows the latest settings.
    QColor PreviewPixel(int x, int y) { return dialog_->Preview().grab().toImage().pixelColor(x, y); }

    TempFolder home_;
    velomar::test::RecordingPresenter presenter_;
    ScriptedCoverDialogs dialogs_;
    std::unique_ptr<CoverDialog> dialog_;
};

TEST_F(CoverDialogTest, OpensWithTheDefaultBlocksThePictureFitToWidthTopLeftAndTheEdge)
{
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "Print CD Label");
    ASSERT_EQ(dialog_->Editor().Items().size(), 4u);
    // Titles are numbered with two digits and two spaces and joined with CR LF, one line per
    // track.
    EXPECT_EQ(Item(2).text, "01  Harbour Lights\r\n02  Copper Sky\r\n03  Low Tide");
    EXPECT_FALSE(dialog_->Picture().isNull()) << "images/cover.jpg ships with the program";
    for (const int id : {kFitToWidthId, kAlignLeftId, kAlignTopId}) {
        EXPECT_TRUE(dialog_->Radio(id).isChecked()) << id;
    }
    EXPECT_TRUE(dialog_->DrawEdge().isChecked());
    // The preview size also bounds the drag test below: no block may pass 476 by 457.
    EXPECT_EQ(dialog_->Preview().size(), QSize(476, 457));
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_GT(Item(index).bounds.width, 0) << "laid out before the first drawing";
        // Before any drag, each block's bounds start at its stored position.
        EXPECT_EQ(Item(index).bounds.left, Item(index).x);
        EXPECT_EQ(Item(index).bounds.top, Item(index).y);
    }
    // Three lines of 9 points with two gaps of 4 pixels.
    const QFontMetrics metrics(ToQFont(Item(2).font, 12), &dialog_->Preview());
    EXPECT_EQ(Item(2).bounds.height, 3 * metrics.height() + 2 * 4);
    // Column 0 is where the edge is drawn, so a black pixel there shows the edge is on.
    EXPECT_EQ(PreviewPixel(0, 200), QColor(Qt::black)) << "the edge";
}

TEST_F(CoverDialogTest, TheRadioGroupsAreReadBackWheneverOneIsClicked)
{
    // Each radio click reads all three groups back into the settings, so the three changes are
    // seen together below.
    QTest::mouseClick(&dialog_->Radio(kOriginalSizeId), Qt::LeftButton);
    QTest::mouseClick(&dialog_->Radio(kAlignRightId), Qt::LeftButton);
    QTest::mouseClick(&dialog_->Radio(kAlignBottomId), Qt::LeftButton);
    EXPECT_EQ(dialog_->Settings().pictureSize, layout::cover::PictureSize::Original);
    EXPECT_EQ(dialog_->Settings().horizontal, layout::cover::HorizontalAlign::Right);
    EXPECT_EQ(dialog_->Settings().vertical, layout::cover::VerticalAlign::Bottom);
    QTest::mouseClick(&dialog_->Radio(kFitToHeightId), Qt::LeftButton);
    EXPECT_EQ(dialog_->Settings().pictureSize, layout::cover::PictureSize::FitToHeight);
    EXPECT_FALSE(dialog_->Radio(kOriginalSizeId).isChecked());

    // The edge box starts checked, so one click turns drawEdge off.
    QTest::mouseClick(&dialog_->DrawEdge(), Qt::LeftButton);
    EXPECT_FALSE(dialog_->Settings().drawEdge);
}

TEST_F(CoverDialogTest, DraggingABlockMovesItAndAClickSelectsIt)
{
    const auto from = Centre(1);
    MoveTo(from);
    // The press on block 1 selects it and starts the drag; the move in between only moves the
    // pointer.
    QTest::mousePress(&dialog_->Preview(), Qt::LeftButton, {}, from);
    MoveTo(from + QPoint(30, 20));
    QTest::mouseRelease(&dialog_->Preview(), Qt::LeftButton, {}, from + QPoint(40, 25));
    // Block 1 starts at (180, 50) and the release lies 40 and 25 pixels past the press, so the
    // release point, not the last move, gives the new position (220, 75).
    EXPECT_EQ(Item(1).x, 180 + 40);
    EXPECT_EQ(Item(1).y, 50 + 25);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));

    // Clicking another block selects it alone; block 1 loses its selection.
    Click(3);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, true}));
    // Block 3 starts at x 40, and a press and release on one spot leaves it there.
    EXPECT_EQ(Item(3).x, 40) << "a click moves nothing";

    // Far past the preview's corner: the block stops at the edge.
    const auto grip = Centre(3);
    MoveTo(grip);
    QTest::mousePress(&dialog_->Preview(), Qt::LeftButton, {}, grip);
    MoveTo({470, 450});
    // The release far past the lower right corner must still leave the whole block inside 476 by
    // 457.
    QTest::mouseRelease(&dialog_->Preview(), Qt::LeftButton, {}, {475, 456});
    const auto& credit = Item(3).bounds;
    EXPECT_LE(credit.Right(), 476);
    EXPECT_LE(credit.Bottom(), 457);
    EXPECT_GE(credit.left, 0);

    // (2, 2) lies outside every block, so the click clears the selection.
    MoveTo({2, 2});
    QTest::mouseClick(&dialog_->Preview(), Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false})) << "a click beside every block";
}

TEST_F(CoverDialogTest, ADoubleClickEditsTheSelectedBlocksTextAndDeleteRemovesIt)
{
    // Queued for the double-click below: the new text spans two lines.
    dialogs_.texts = {std::string("Night Ferry\r\nLive")};
    const auto at = Centre(0);
    // The double-click edits the selected block, so block 0 is selected first.
    Click(0);
    QTest::mouseDClick(&dialog_->Preview(), Qt::LeftButton, {}, at);
    // The editor was offered the block's old text.
    ASSERT_EQ(dialogs_.editedTexts, std::vector<std::string>{"Album Title"});
    EXPECT_EQ(Item(0).text, "Night Ferry\r\nLive");
    EXPECT_GT(Item(0).bounds.height, 2 * QFontMetrics(ToQFont(Item(0).font, 21)).height())
        << "laid out again with two lines";

    // A queued nullopt answers the edit as Cancel.
    dialogs_.texts = {std::nullopt};
    QTest::mouseDClick(&dialog_->Preview(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Item(0).text, "Night Ferry\r\nLive") << "Cancel keeps the text";

    // Delete removes selected block 0, so the artist block moves down to index 0.
    QTest::keyClick(&dialog_->Preview(), Qt::Key_Delete);
    ASSERT_EQ(dialog_->Editor().Items().size(), 3u);
    EXPECT_EQ(Item(0).text, "Album Artist");
    // After the delete nothing is selected, so this Delete has nothing to remove.
    QTest::keyClick(&dialog_->Preview(), Qt::Key_Delete);
    EXPECT_EQ(dialog_->Editor().Items().size(), 3u) << "Delete without a selected block changes nothing";
}

TEST_F(CoverDialogTest, FontWithoutASelectedBlockShowsMessage319AndChangesNothing)
{
    QTest::mouseClick(&dialog_->Button(kFontId), Qt::LeftButton);
    ASSERT_EQ(presenter_.shown, std::vector<std::string>{"Please select the text by clicking it first."});
    EXPECT_TRUE(dialogs_.fontsOffered.empty());
    for (std::size_t index = 0; index < 4; ++index) {
        // Point sizes are kept in tenths: 160 is 16 points for the two large blocks, 90 is 9
        // points for the others.
        EXPECT_EQ(Item(index).pointSize, index < 2 ? 160 : 90);
    }
}

TEST_F(CoverDialogTest, FontTakesOverTheFontTheColourAndThePointSize)
{
    // Font... works on the selected block, so block 1 is selected first.
    Click(1);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(20.5);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    dialogs_.fonts = {ChosenFont{chosen, QColor(200, 30, 40)}};
    const auto widthBefore = Item(1).bounds.width;
    QTest::mouseClick(&dialog_->Button(kFontId), Qt::LeftButton);

    ASSERT_EQ(dialogs_.fontsOffered.size(), 1u);
    // Block 1 holds 160 tenths, which the font dialog is offered as 16.0 points.
    EXPECT_DOUBLE_EQ(dialogs_.fontsOffered[0].font.pointSizeF(), 16.0) << "the dialog starts from the block";
    EXPECT_EQ(dialogs_.fontsOffered[0].colour, QColor(255, 255, 0));
    // The chosen 20.5 points are stored in tenths as 205.
    EXPECT_EQ(Item(1).pointSize, 205);
    EXPECT_EQ(Item(1).font.face, "DejaVu Serif");
    // Bold is stored as weight 700.
    EXPECT_EQ(Item(1).font.weight, 700);
    EXPECT_TRUE(Item(1).font.italic);
    EXPECT_EQ(Item(1).colour, (layout::cover::Rgb{200, 30, 40}));
    EXPECT_GT(Item(1).bounds.width, widthBefore) << "laid out again in the larger font";

    // A queued nullopt answers the font dialog as Cancel.
    dialogs_.fonts = {std::nullopt};
    QTest::mouseClick(&dialog_->Button(kFontId), Qt::LeftButton);
    EXPECT_EQ(Item(1).pointSize, 205) << "Cancel keeps the font";
}

TEST_F(CoverDialogTest, InsertTextAppendsTheTypedBlockAndCancelAppendsNothing)
{
    // Two answers are queued: the first click takes the text, the second gets the nullopt and adds
    // nothing.
    dialogs_.texts = {std::string("Live at the Harbour"), std::nullopt};
    QTest::mouseClick(&dialog_->Button(kInsertTextId), Qt::LeftButton);
    ASSERT_EQ(dialog_->Editor().Items().size(), 5u);
    EXPECT_EQ(Item(4).text, "Live at the Harbour");
    // The new block starts at x 10 with 9 points (90 tenths) and a pixel height of 12.
    EXPECT_EQ(Item(4).x, 10);
    EXPECT_EQ(Item(4).pointSize, 90);
    EXPECT_EQ(Item(4).font.pixelHeight, 12);
    QTest::mouseClick(&dialog_->Button(kInsertTextId), Qt::LeftButton);
    EXPECT_EQ(dialog_->Editor().Items().size(), 5u);
}

TEST_F(CoverDialogTest, TheBackgroundMenuChoosesAColourOrAPictureAndABadPictureIsNone)
{
    // Action 0 chooses a picture and action 1 a colour.
    const auto actions = dialog_->BackgroundMenu().actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(dialog_->Button(kSelectBackgroundId).menu(), &dialog_->BackgroundMenu());

    dialogs_.colours = {QColor(0, 0, 200)};
    actions[1]->trigger();
    EXPECT_FALSE(dialog_->Settings().usePicture);
    // With a colour chosen, the background shows that colour at (470, 300).
    EXPECT_EQ(PreviewPixel(470, 300), QColor(0, 0, 200));

    // An empty file: no picture, no message, and the preview shows paper.
    velomar::test::WriteFile(home_ / "empty.jpg", "");
    dialogs_.pictures = {home_ / "empty.jpg"};
    actions[0]->trigger();
    // JPEG is the first filter offered.
    EXPECT_EQ(dialogs_.pictureFilters.first().toStdString(), "JPEG (*.jpg)");
    EXPECT_TRUE(dialog_->Settings().usePicture);
    EXPECT_TRUE(dialog_->Picture().isNull());
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_EQ(PreviewPixel(470, 300), QColor(Qt::white));

    // A readable picture replaces the blank paper.
    dialogs_.pictures = {DataFolder() / "images/cover.jpg"};
    actions[0]->trigger();
    EXPECT_FALSE(dialog_->Picture().isNull());
    EXPECT_NE(PreviewPixel(470, 300), QColor(Qt::white));
}

TEST_F(CoverDialogTest, RelabelsItselfInGermanAndBack)
{
    const auto languages = app::BuildLanguageTable(Paths());
    // kFirstLanguageCommand selects German here, as the labels below expect.
    ASSERT_TRUE(app::SelectLanguage(app::kFirstLanguageCommand, languages, Paths()));
    // The dialog relabels itself on a LanguageChange event, which is sent to it directly; the same
    // event is sent again after the switch back.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog_.get(), &change);
    EXPECT_EQ(dialog_->windowTitle().toStdString(), "CD-Hülle drucken");
    EXPECT_EQ(dialog_->Radio(kFitToWidthId).text().toStdString(), "An Breite anpassen");
    EXPECT_EQ(dialog_->Button(kPrintId).text().toStdString(), "Drucken...");
    EXPECT_EQ(dialog_->BackgroundMenu().actions()[0]->text().toStdString(), "Hintergrundbild verwenden...");

    ASSERT_TRUE(app::SelectLanguage(app::kEnglishLanguageCommand, languages, Paths()));
    QCoreApplication::sendEvent(dialog_.get(), &change);
    EXPECT_EQ(dialog_->Radio(kFitToWidthId).text().toStdString(), "Fit to width");
    EXPECT_EQ(dialog_->Button(kPrintId).text().toStdString(), "Print...");
}

TEST_F(CoverDialogTest, PrintsTheCoverTwentyMillimetresFromThePageCornerAt126By121Millimetres)
{
    // A white cover: only the edge and the texts are dark.
    dialogs_.colours = {QColor(Qt::white)};
    // Action 1 is the colour choice, answered with the queued white.
    dialog_->BackgroundMenu().actions()[1]->trigger();
    dialogs_.pdf = home_ / "cover.pdf";
    QTest::mouseClick(&dialog_->Button(kPrintId), Qt::LeftButton);
    // The document name is set before the printer setup is called.
    EXPECT_EQ(dialogs_.documentName.toStdString(), "Velomar Cover");
    EXPECT_EQ(velomar::test::PdfTitle(*dialogs_.pdf), "Velomar Cover");

    std::string error;
    const auto page = velomar::test::RenderPdfPage(*dialogs_.pdf, kPrintDpi, error);
    ASSERT_TRUE(page) << error;
    // 300 / 25.4 is about 11.81 pixels per millimetre.
    const double pixelsPerMm = kPrintDpi / 25.4;
    // Across the middle of the cover, and down near its right edge where no text stands.
    const auto across = velomar::test::DarkSpanOfRow(*page, static_cast<int>(80 * pixelsPerMm), 128);
    // Row 80 mm is about pixel 944 and column 143 mm about pixel 1688; values below 128 count as
    // dark.
    const auto down = velomar::test::DarkSpanOfColumn(*page, static_cast<int>(143 * pixelsPerMm), 128);
    ASSERT_TRUE(across && down);
    // The first dark pixel should lie within one pixel of 20 mm, about 236.2 pixels.
    EXPECT_NEAR(across->first, 20 * pixelsPerMm, 1.0);
    EXPECT_NEAR(down->first, 20 * pixelsPerMm, 1.0);
    // last + 1 - first is the inclusive length of the dark run; 126 mm is about 1488.2 pixels and
    // 121 mm about 1429.1.
    EXPECT_NEAR(across->last + 1 - across->first, 126 * pixelsPerMm, 1.0);
    EXPECT_NEAR(down->last + 1 - down->first, 121 * pixelsPerMm, 1.0);
    // The edge runs the whole way down the left side.
    for (int y = down->first; y <= down->last; y += 50) {
        // Every 50th row of the vertical run is dark at the left edge's column.
        EXPECT_LT(page->At(across->first, y), 128) << y;
    }
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(CoverDialogTest, CancellingThePrintDialogPrintsNothing)
{
    // No pdf path is queued, so the setup answers as Cancel.
    QTest::mouseClick(&dialog_->Button(kPrintId), Qt::LeftButton);
    EXPECT_EQ(dialogs_.documentName.toStdString(), "Velomar Cover");
    // The temporary folder stays empty: no file was written.
    EXPECT_TRUE(std::filesystem::is_empty(home_.Path()));
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(CoverDialogTest, APdfThatCannotBeWrittenIsReportedInTheProgramsWords)
{
    // The parent folder does not exist, so the PDF cannot be written.
    dialogs_.pdf = home_ / "no such folder" / "cover.pdf";
    QTest::mouseClick(&dialog_->Button(kPrintId), Qt::LeftButton);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    // The message names the full path it failed to write.
    EXPECT_EQ(presenter_.shown[0], "The cover cannot be printed to " + dialogs_.pdf->string() + ".");
    EXPECT_FALSE(std::filesystem::exists(*dialogs_.pdf));
}

}  // namespace
}  // namespace velomar::ui::cover

namespace velomar::ui::test {
namespace {

using cover::CoverDialog;

// Print Cover... opens the dialog over the layout's checked tracks.
TEST_F(MainWindowTest, PrintCoverOpensTheCoverDialogWithTheCheckedTracks)
{
    Open();
    // Three one-second WAVs are added through the command, then the layout is left to settle.
    AddByCommand({MakeWav("one.wav", 1), MakeWav("two.wav", 1), MakeWav("three.wav", 1)}, 3);
    ASSERT_TRUE(WaitIdle());
    // After this click only tracks 0 and 2 are checked, as the final check expects.
    ClickCheckBox(1);
    ASSERT_TRUE(Window().IsCommandEnabled(kPrintCover));
    std::string listed;
    // The dialog is modal, so RunCommand does not return until it closes; the zero-delay timer
    // runs inside its event loop, reads the track list and rejects the dialog. If no cover dialog
    // is the active modal widget, listed stays empty and the final check fails.
    QTimer::singleShot(0, [&listed] {
        auto* dialog = dynamic_cast<CoverDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            listed = dialog->Editor().Items()[2].text;
            dialog->reject();
        }
    });
    ASSERT_TRUE(Window().RunCommand(kPrintCover));
    const auto& layout = Window().Layout();
    // Numbering counts only the checked tracks, so track 2 is listed as 02.
    EXPECT_EQ(listed, "01  " + layout.Track(0).title + "\r\n02  " + layout.Track(2).title);
}

}  // namespace
}  // namespace velomar::ui::test
