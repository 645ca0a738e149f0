#pragma once
// The CD layout as a table for the track list: a row a track, the layout's
// columns, the check box in the number column. The model follows the
// layout's own notices, so a change repaints the rows it touched and an
// added track costs one inserted row, whatever the layout holds. A click on
// a check box reaches the layout through setData; rows dropped on the list
// move there, and files dropped on it are added, through dropMimeData.
#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "layout/CdLayout.h"
#include "layout/LayoutObserver.h"

class QMimeData;

namespace velomar::ui {

// Rows of this process's layout, by their keys.
inline constexpr char kLayoutRowsType[] = "application/x-velomar-layout-rows";

class TrackListModel final : public QAbstractTableModel, private layout::LayoutObserver {
public:
    // What the window around the list does when the layout tells it.
    struct Followers {
        std::function<void()> selectionChanged;
        // The totals, the command state or the title changed.
        std::function<void()> statusChanged;
        // Files dropped on the list, to be added as Add Files adds them.
        std::function<void(const std::vector<std::filesystem::path>&)> addFiles;
    };

    TrackListModel(layout::CdLayout& cdLayout, Followers followers, QObject* parent);
    ~TrackListModel() override;
    TrackListModel(const TrackListModel&) = delete;
    TrackListModel& operator=(const TrackListModel&) = delete;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    // The rows' keys, and their files as a URI list for other programs.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Rows of this layout move to stand from `row` on (the end when -1), in
    // the order they were dragged; files join the end of the layout.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The headers are asked again (the language changed).
    void Relabel();

private:
    // layout::LayoutObserver
    void RowsToInsert(std::size_t first, std::size_t count) override;
    void RowsInserted() override;
    void RowsToRemove(std::size_t first, std::size_t count) override;
    void RowsRemoved() override;
    void RowsChanged(std::size_t first, std::size_t last) override;
    void SelectionChanged() override;
    void StatusChanged() override;

    bool DropRows(const QMimeData& data, int row);

    layout::CdLayout& layout_;
    Followers followers_;
};

}  // namespace velomar::ui
