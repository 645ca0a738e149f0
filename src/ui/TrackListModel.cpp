/*
 * A table model that shows a CdLayout to Qt views and also acts as the layout's observer. Reads go
 * straight to the layout for each row and column. The layout's Rows* notifications become
 * beginInsertRows, endInsertRows, beginRemoveRows, endRemoveRows and dataChanged calls, and
 * selection and status changes are forwarded to the Followers callbacks. A drag carries the rows'
 * file URLs plus a private payload of row keys tagged with this process's id. Dropping that
 * payload moves rows within the layout, while a plain URI list is handed to addFiles.
 */
#include "ui/TrackListModel.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <set>

#include "layout/TrackTexts.h"
#include "layout/UriList.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"

namespace velomar::ui {
namespace {

// The standard MIME type for a list of URIs.
constexpr char kUriListType[] = "text/uri-list";

// "pid key key ...": keys mean something to this process's layout alone.
QByteArray RowsPayload(const std::vector<std::uint64_t>& keys)
{
    QByteArray payload = QByteArray::number(QCoreApplication::applicationPid());
    for (const std::uint64_t key : keys) {
        payload += ' ' + QByteArray::number(static_cast<qulonglong>(key));
    }
    return payload;
}

std::vector<std::uint64_t> KeysOfPayload(const QByteArray& payload)
{
    const QList<QByteArray> words = payload.split(' ');
    // A payload from another process, or one whose first word is not this process's id, yields no
    // keys.
    if (words.isEmpty() || words.front().toLongLong() != QCoreApplication::applicationPid()) {
        return {};
    }
    std::vector<std::uint64_t> keys;
    for (qsizetype index = 1; index < words.size(); ++index) {
        bool number = false;
        const qulonglong key = words[index].toULongLong(&number);
        // Words that do not parse as numbers are skipped.
        if (number) {
            keys.push_back(key);
        }
    }
    return keys;
}

}  // namespace

TrackListModel::TrackListModel(layout::CdLayout& cdLayout, Followers followers, QObject* parent)
    : QAbstractTableModel(parent), layout_(cdLayout), followers_(std::move(followers))
{
    // The destructor clears the observer, so the layout is not left pointing at a destroyed model.
    layout_.SetObserver(this);
}

TrackListModel::~TrackListModel()
{
    layout_.SetObserver(nullptr);
}

int TrackListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(layout_.RowCount());
}

int TrackListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : layout::kColumnCount;
}

QVariant TrackListModel::data(const QModelIndex& index, int role) const
{
    // An index past the layout's current row count gives no data.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= layout_.RowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The location column shows the track's path in display form, and every other column
            // uses the layout's text. The tooltip repeats it so an elided cell can be read in
            // full.
            return column == layout::kLocationColumn ? ToDisplayName(layout_.Track(row).path)
                                                     : ToQString(layout_.ColumnText(row, column));
        case Qt::CheckStateRole:
            if (column == layout::kNumberColumn) {
                // Only the number column carries a check box.
                return layout_.IsChecked(row) ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == layout::kNumberColumn) {
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            }
            return {};
        default:
            return {};
    }
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= layout::kColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ToQString(layout::ColumnHeader(section));
    }
    if (role == Qt::TextAlignmentRole && section == layout::kNumberColumn) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

bool TrackListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != layout::kNumberColumn ||
        static_cast<std::size_t>(index.row()) >= layout_.RowCount()) {
        return false;
    }
    // The layout tells of the row (and of the rows numbered anew) itself.
    layout_.OnCheckChanged(static_cast<std::size_t>(index.row()),
                           value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags TrackListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // The invalid index, meaning the empty space below the rows, accepts drops, so rows or
        // files can be dropped after the last row.
        return Qt::ItemIsDropEnabled;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == layout::kNumberColumn) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

Qt::DropActions TrackListModel::supportedDropActions() const
{
    // Copy is accepted for files dragged in from outside; rows dragged within the list move.
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TrackListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList TrackListModel::mimeTypes() const
{
    return {QString::fromLatin1(kLayoutRowsType), QString::fromLatin1(kUriListType)};
}

QMimeData* TrackListModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives as one index per column, so the set keeps each row once and in
    // ascending order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && static_cast<std::size_t>(index.row()) < layout_.RowCount()) {
            rows.insert(index.row());
        }
    }
    if (rows.empty()) {
        // Returning null starts no drag.
        return nullptr;
    }
    std::vector<std::uint64_t> keys;
    QList<QUrl> files;
    for (const int row : rows) {
        keys.push_back(layout_.RowKey(static_cast<std::size_t>(row)));
        files << QUrl::fromLocalFile(ToDisplayName(layout_.Track(static_cast<std::size_t>(row)).path));
    }
    auto* data = new QMimeData;
    data->setUrls(files);
    data->setData(QString::fromLatin1(kLayoutRowsType), RowsPayload(keys));
    return data;
}

bool TrackListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    if (data == nullptr) {
        return false;
    }
    if (data->hasFormat(QString::fromLatin1(kLayoutRowsType))) {
        return !KeysOfPayload(data->data(QString::fromLatin1(kLayoutRowsType))).empty();
    }
    return data->hasFormat(QString::fromLatin1(kUriListType)) &&
           !layout::LocalPathsOfUriList(data->data(QString::fromLatin1(kUriListType)).toStdString()).empty();
}

bool TrackListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction || !canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // A drop on a row (not between two) puts the rows where that row stands.
    const int target = row >= 0 ? row : parent.isValid() ? parent.row() : -1;
    // For example, a drop between rows gives row ≥ 0, a drop onto row 5 gives row −1 with parent
    // row 5, and a drop on the empty space gives −1 for both, which appends.
    if (data->hasFormat(QString::fromLatin1(kLayoutRowsType))) {
        return DropRows(*data, target);
    }
    // With no addFiles callback, a file drop is refused.
    if (!followers_.addFiles) {
        return false;
    }
    followers_.addFiles(layout::LocalPathsOfUriList(data->data(QString::fromLatin1(kUriListType)).toStdString()));
    return true;
}

bool TrackListModel::DropRows(const QMimeData& data, int row)
{
    // `place` is the insertion point counted before any row is taken out; −1 or a place past the
    // end appends.
    std::size_t place = row < 0 ? layout_.RowCount() : std::min(static_cast<std::size_t>(row), layout_.RowCount());
    bool moved = false;
    for (const std::uint64_t key : KeysOfPayload(data.data(QString::fromLatin1(kLayoutRowsType)))) {
        const auto from = layout_.RowOfKey(key);
        if (!from) {
            continue;
        }
        // Taking the row out first shifts the places after it up by one.
        const std::size_t to = place > *from ? place - 1 : place;
        // For example, dropping B (row 1) and C (row 2) at place 5 in A B C D E F: B moves to 4,
        // giving A C D E B F, and place becomes 5. C is now row 1, so it moves to 4, giving A D E
        // B C F. Clamping to the last row keeps an append in range.
        layout_.MoveRow(*from, std::min(to, layout_.RowCount() - 1));
        // Moving `place` past the row just placed keeps the payload's order among the dropped
        // rows.
        place = std::min(to, layout_.RowCount() - 1) + 1;
        moved = true;
    }
    if (moved) {
        // The rows are renumbered once, after all the moves.
        layout_.Renumber();
    }
    return moved;
}

void TrackListModel::Relabel()
{
    // Makes the views re-read every header text, for example after a language change.
    headerDataChanged(Qt::Horizontal, 0, layout::kColumnCount - 1);
}

void TrackListModel::RowsToInsert(std::size_t first, std::size_t count)
{
    // Turns the layout's (first, count) into Qt's inclusive range; first 3 and count 2 give rows 3
    // to 4. The layout must follow with RowsInserted once its rows are in.
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void TrackListModel::RowsInserted()
{
    endInsertRows();
}

void TrackListModel::RowsToRemove(std::size_t first, std::size_t count)
{
    // Same conversion as for inserts; RowsRemoved must follow once the rows are gone.
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
}

void TrackListModel::RowsRemoved()
{
    endRemoveRows();
}

void TrackListModel::RowsChanged(std::size_t first, std::size_t last)
{
    // Marks rows first to last, inclusive, across every column as changed.
    dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), layout::kColumnCount - 1));
}

void TrackListModel::SelectionChanged()
{
    // The Followers callbacks are optional, and an empty one is skipped.
    if (followers_.selectionChanged) {
        followers_.selectionChanged();
    }
}

void TrackListModel::StatusChanged()
{
    if (followers_.statusChanged) {
        followers_.statusChanged();
    }
}

}  // namespace velomar::ui
