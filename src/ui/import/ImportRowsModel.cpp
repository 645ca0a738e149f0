/*
 * Builds a snapshot of the session's rows (the texts of each column, whether the row is audio and
 * whether it is ticked) and serves the list from that snapshot alone. ShowSession is the only
 * place that reads the session and refreshes the snapshot. A tick goes back through readable_ to
 * the session, and ticked_ runs only when the session takes it.
 */
#include "ui/import/ImportRowsModel.h"

#include <array>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "ui/ToQString.h"

namespace velomar::ui::import {
namespace {

// The order of the texts here is the order of the columns; the header text is looked up on each
// headerData call, so Relabel only has to signal the change.
constexpr std::array kHeaders = {app::kTextColumnNumber, app::kTextColumnTitle, app::kTextColumnLength};
constexpr int kColumnCount = static_cast<int>(kHeaders.size());

}  // namespace

ImportRowsModel::ImportRowsModel(std::function<velomar::import::ImportSession*()> readable,
                                 std::function<void()> ticked, QObject* parent)
    : QAbstractTableModel(parent), readable_(std::move(readable)), ticked_(std::move(ticked))
{
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: an index with a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ImportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const
{
    // An index beyond the snapshot, left over from an older list, gets no data.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    const ShownRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        // ShowSession fills texts with exactly kColumnCount entries, so any valid column can be
        // read.
        return ToQString(row.texts[static_cast<std::size_t>(index.column())]);
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        return row.checked ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
        return {};
    }
    return ToQString(app::LangString(kHeaders[static_cast<std::size_t>(section)]));
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Null while the drive worker holds the session, so the tick is refused. rows_ is not changed
    // here; the box shows the new state only after ShowSession reads the session again.
    velomar::import::ImportSession* session = readable_();
    if (role != Qt::CheckStateRole || index.column() != 0 || session == nullptr ||
        !session->SetChecked(static_cast<std::size_t>(index.row()), value.value<Qt::CheckState>() == Qt::Checked)) {
        return false;
    }
    ticked_();
    return true;
}

Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return Qt::NoItemFlags;
    }
    // A data row is selectable but not enabled, so its check box cannot be ticked.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (rows_[static_cast<std::size_t>(index.row())].audio) {
        flags |= Qt::ItemIsEnabled;
    }
    if (index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

void ImportRowsModel::ShowSession(const velomar::import::ImportSession& session)
{
    std::vector<ShownRow> rows;
    const auto& sessionRows = session.Rows();
    for (std::size_t row = 0; row < sessionRows.size(); ++row) {
        ShownRow shown{{}, sessionRows[row].audio, sessionRows[row].checked};
        for (int column = 0; column < kColumnCount; ++column) {
            shown.texts.push_back(session.ColumnText(row, column));
        }
        rows.push_back(std::move(shown));
    }
    // A different row count resets the whole list. With the same count, one dataChanged covers
    // every cell; for 12 rows that is index(0,0) to index(11,2).
    if (rows.size() != rows_.size()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    rows_ = std::move(rows);
    // Without rows, index(-1, …) would be invalid.
    if (!rows_.empty()) {
        dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, kColumnCount - 1));
    }
}

void ImportRowsModel::Relabel()
{
    headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

}  // namespace velomar::ui::import
