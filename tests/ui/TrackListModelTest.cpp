// The track list's model over a layout, without a window: Qt's own model
// tester watches every change, check boxes reach the layout, and rows and
// files dropped on the list land where they should.
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "layout/CdLayout.h"
#include "layout/TrackTexts.h"
#include "ui/TrackListModel.h"

namespace velomar::ui::test {
namespace {

// Answers OK to every box, so no message can block these tests.
class SilentPresenter final : public app::MessageBoxPresenter {
public:
    app::MessageAnswer Show(const std::string&, const std::string&, app::MessageBoxStyle) override
    {
        return app::MessageAnswer::Ok;
    }
};

// The model tester reports through Qt's warnings; each one is a fault.
std::vector<std::string>* testerWarnings = nullptr;

// A plain function pointer carries no state, so the vector to fill is reached through the global
// the fixture sets. Debug messages are dropped and every other kind is kept.
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && testerWarnings != nullptr) {
        testerWarnings->push_back(message.toStdString());
    }
}

class TrackListModelTest : public ::testing::Test {
protected:
    // presenter_, layout_ and model_ are declared in that order, so each exists before the next is
    // built from it. The model's callbacks count selection and status notices and keep the last
    // files it asks to add.
    TrackListModelTest()
        : layout_(presenter_, [](layout::LayoutTrack&) { return true; }),
          model_(layout_,
                 {[this] { ++selectionNotices_; }, [this] { ++statusNotices_; },
                  [this](const std::vector<std::filesystem::path>& files) { added_ = files; }},
                 nullptr)
    {
        // The handler goes in before the tester, which starts checking the model as soon as it is
        // made.
        testerWarnings = &warnings_;
        previousHandler_ = qInstallMessageHandler(KeepWarning);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            &model_, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    ~TrackListModelTest() override
    {
        // The tester goes first, while the handler still records. Then the previous handler
        // returns and the pointer is cleared, so no later message is written to a destroyed
        // vector.
        tester_.reset();
        qInstallMessageHandler(previousHandler_);
        testerWarnings = nullptr;
    }

    // An unchecked track comes as a search finds it.
    void Add(const std::string& title, bool checked = true)
    {
        auto track = std::make_unique<layout::LayoutTrack>();
        track->title = title;
        track->path = "/music/" + title + ".wav";
        // Each track holds three seconds of CD audio.
        track->cdBytes = 3 * disc::kCdBytesPerSecond;
        track->kind = layout::TrackKind::Wav;
        track->checked = checked;
        track->foundBySearch = !checked;
        track->lengthExact = true;
        layout_.InsertTrack(std::move(track));
    }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        // Reads one column's display text for every row through the model, as a view would.
        for (int row = 0; row < model_.rowCount(); ++row) {
            texts.push_back(model_.index(row, column).data().toString().toStdString());
        }
        return texts;
    }

    SilentPresenter presenter_;
    layout::CdLayout layout_;
    TrackListModel model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    std::vector<std::string> warnings_;
    QtMessageHandler previousHandler_ = nullptr;
    int selectionNotices_ = 0;
    int statusNotices_ = 0;
    std::vector<std::filesystem::path> added_;
};

TEST_F(TrackListModelTest, EveryKindOfChangeKeepsTheItemModelRules)
{
    // Five checked tracks and one found by search go through layout calls of every kind. The model
    // tester reports through warnings, so an empty warnings_ means every change was signalled as
    // Qt's item model rules require.
    for (const char* title : {"a", "b", "c", "d", "e"}) {
        Add(title);
    }
    Add("found", false);
    layout_.OnCheckChanged(1, false);
    layout_.SelectOnly(3);
    layout_.MoveUp();
    layout_.MoveRow(0, 4);
    layout_.Renumber();
    layout_.DeleteSelected();
    layout_.SetAllChecked(false);
    layout_.SetAllChecked(true);
    layout_.OnCheckChanged(4, false);
    layout_.RemoveUncheckedSearchRows();
    EXPECT_EQ(model_.rowCount(), static_cast<int>(layout_.RowCount()));
    EXPECT_EQ(Column(layout::kTitleColumn), (std::vector<std::string>{"b", "d", "c", "e"}));
    layout_.DeleteAll();
    // The model's row count follows the layout's, down to zero after DeleteAll.
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    // Both notice callbacks fired at least once during the sequence.
    EXPECT_GT(selectionNotices_, 0);
    EXPECT_GT(statusNotices_, 0);
}

TEST_F(TrackListModelTest, AClickOnACheckBoxReachesTheLayoutAndRepaintsTheRowsRenumbered)
{
    for (const char* title : {"a", "b", "c"}) {
        Add(title);
    }
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    // The check box sits in the number column.
    const QModelIndex box = model_.index(0, layout::kNumberColumn);
    EXPECT_EQ(box.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    ASSERT_TRUE(model_.setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(layout_.IsChecked(0));
    // Numbers count checked rows only: the unchecked row shows a blank, and the other two become 1
    // and 2.
    EXPECT_EQ(Column(layout::kNumberColumn), (std::vector<std::string>{" ", " 1", " 2"}));
    EXPECT_GE(changed.count(), 2) << "the row unchecked, and the rows numbered anew";
    EXPECT_EQ(model_.index(0, layout::kNumberColumn).data(Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::Unchecked);

    // setData accepts only the check role on the number column. A check on the title column and a
    // text edit of the number are both refused.
    EXPECT_FALSE(model_.setData(model_.index(1, layout::kTitleColumn), Qt::Unchecked, Qt::CheckStateRole))
        << "only the number column has a box";
    EXPECT_FALSE(model_.setData(model_.index(1, layout::kNumberColumn), QStringLiteral("x"), Qt::EditRole));
    EXPECT_TRUE(model_.flags(model_.index(1, layout::kNumberColumn)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model_.flags(model_.index(1, layout::kTitleColumn)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(TrackListModelTest, DraggedRowsLandWhereTheyAreDroppedInTheirOrder)
{
    for (const char* title : {"a", "b", "c", "d", "e"}) {
        Add(title);
    }
    // Indexes from rows 0 and 1, in different columns, give one file URL per row, in row order.
    const std::unique_ptr<QMimeData> dragged(model_.mimeData({model_.index(0, 0), model_.index(1, 2)}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->urls(), (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/music/a.wav")),
                                            QUrl::fromLocalFile(QStringLiteral("/music/b.wav"))}));
    // Dropped before row 4 ("e").
    ASSERT_TRUE(model_.dropMimeData(dragged.get(), Qt::MoveAction, 4, 0, {}));
    // Rows a and b move together in front of e and keep their order, giving c d a b e, and the
    // numbers restart from 1.
    EXPECT_EQ(Column(layout::kTitleColumn), (std::vector<std::string>{"c", "d", "a", "b", "e"}));
    EXPECT_EQ(Column(layout::kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3", " 4", " 5"}));

    // Row 4 is now e; dropped at row 0 it becomes first.
    const std::unique_ptr<QMimeData> last(model_.mimeData({model_.index(4, 0)}));
    ASSERT_TRUE(model_.dropMimeData(last.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(Column(layout::kTitleColumn), (std::vector<std::string>{"e", "c", "d", "a", "b"}));
    // Row 0, now e, dropped with row -1 goes to the end, which gives back c d a b e.
    const std::unique_ptr<QMimeData> first(model_.mimeData({model_.index(0, 0)}));
    ASSERT_TRUE(model_.dropMimeData(first.get(), Qt::MoveAction, -1, -1, {})) << "on no row: to the end";
    EXPECT_EQ(Column(layout::kTitleColumn), (std::vector<std::string>{"c", "d", "a", "b", "e"}));
    EXPECT_TRUE(added_.empty()) << "rows of the layout are not files to add";
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(TrackListModelTest, DroppedLocalFilesAreAddedAndOtherDropsRefused)
{
    Add("a");
    QMimeData files;
    // From a uri-list holding a web address and a local file, only the local file is passed on,
    // with its %20 decoded to a space. It goes to the add callback, and the layout still holds
    // only a.
    files.setData(QStringLiteral("text/uri-list"), "http://example.org/x.mp3\r\nfile:///music/new%20one.wav\r\n");
    EXPECT_TRUE(model_.canDropMimeData(&files, Qt::CopyAction, -1, -1, {}));
    ASSERT_TRUE(model_.dropMimeData(&files, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(added_, (std::vector<std::filesystem::path>{"/music/new one.wav"}));

    QMimeData remoteOnly;
    // A list with no local file is refused.
    remoteOnly.setData(QStringLiteral("text/uri-list"), "http://example.org/x.mp3\r\n");
    EXPECT_FALSE(model_.dropMimeData(&remoteOnly, Qt::CopyAction, -1, -1, {}));
    // Row keys mean something to the process that made them alone.
    QMimeData otherProcess;
    // The data names pid + 1, which is never this process, so the move is refused.
    otherProcess.setData(QString::fromLatin1(kLayoutRowsType),
                         QByteArray::number(QCoreApplication::applicationPid() + 1) + " 1");
    EXPECT_FALSE(model_.dropMimeData(&otherProcess, Qt::MoveAction, 0, 0, {}));
    QMimeData text;
    // Plain text is not accepted as a drop, even when it holds a path.
    text.setText(QStringLiteral("/music/b.wav"));
    EXPECT_FALSE(model_.canDropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(Column(layout::kTitleColumn), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace velomar::ui::test
