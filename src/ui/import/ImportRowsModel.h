#pragma once
// The import session's rows as a table for the import dialog's list: number,
// title and length, a check box on each audio track (a data track is listed
// but cannot be ticked). The session belongs to the drive worker while it
// runs, so the model shows what the session held when last read on the
// window's thread, and a tick reaches the session only while it may be
// touched.
#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

#include "import/session/ImportSession.h"

namespace velomar::ui::import {

class ImportRowsModel final : public QAbstractTableModel {
public:
    // `readable` gives the session while the window may touch it, else null.
    // `ticked` runs after a tick changed the session.
    ImportRowsModel(std::function<velomar::import::ImportSession*()> readable, std::function<void()> ticked,
                    QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the session's rows again: another disc's rows replace the list,
    // the same disc's rows change in place.
    void ShowSession(const velomar::import::ImportSession& session);
    // The headers are asked again (the language changed).
    void Relabel();

private:
    struct ShownRow {
        std::vector<std::string> texts;
        bool audio = true;
        bool checked = false;
    };

    std::function<velomar::import::ImportSession*()> readable_;
    std::function<void()> ticked_;
    std::vector<ShownRow> rows_;
};

}  // namespace velomar::ui::import
