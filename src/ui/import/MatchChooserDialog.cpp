/*
 * Shows CDDB matches as a single-selection list, one row per match in the given order, with the
 * first row current, and records which row OK accepts. The constructor fills the rows and links a
 * double-click to accept. accept turns the selected row into chosen_ before it closes the dialog.
 * Relabel sets the localized headers and the widths from kColumns, and the constructor calls it
 * once the list exists.
 */
#include "ui/import/MatchChooserDialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "ui/Localize.h"

namespace velomar::ui::import {
namespace {

// One list column: the text id of its header and its width in pixels. The order of kColumns must
// match the setText indices 0 to 3 in the constructor.
struct Column {
    app::TextId headerMessage;
    int width;
};
constexpr Column kColumns[] = {
    {app::kTextGenre, 70}, {app::kTextCddbArtist, 150}, {app::kTextCddbAlbum, 150}, {app::kTextDiscId, 70}};

}  // namespace

MatchChooserDialog::MatchChooserDialog(const std::vector<velomar::import::cddb::CddbMatch>& matches,
                                       QWidget* parent)
    : SectionDialog(kInexactMatchSection, QStringLiteral("Inexact Match"), parent),
      list_(new QTreeWidget(this)),
      ok_(AddButton(QStringLiteral("OK"), kMatchOkId, QDialogButtonBox::AcceptRole)),
      cancel_(AddButton(QStringLiteral("Cancel"), kMatchCancelId, QDialogButtonBox::RejectRole))
{
    list_->setAccessibleName(QStringLiteral("Matches"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Taking the count from kColumns keeps the headers and the row texts aligned.
    list_->setColumnCount(static_cast<int>(std::size(kColumns)));
    for (const auto& match : matches) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, ToQString(match.category));
        item->setText(1, ToQString(match.artist));
        item->setText(2, ToQString(match.title));
        item->setText(3, ToQString(match.discId));
    }
    // With no matches there is no row to select, so OK finds no selection and does nothing.
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(&ButtonRow());
    resize(490, 260);

    // A double-click goes through accept, so it sets chosen_ the same way OK does.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    Relabel();
}

void MatchChooserDialog::accept()
{
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // Rows were added in the order of the matches, so the row index is the match index. For
    // example, the third row gives 2.
    chosen_ = static_cast<std::size_t>(list_->indexOfTopLevelItem(selected.front()));
    QDialog::accept();
}

void MatchChooserDialog::Relabel()
{
    // The base relabels first, then the headers are set again from the language table.
    SectionDialog::Relabel();
    QStringList headers;
    for (const auto& column : kColumns) {
        headers << ToQString(app::LangString(column.headerMessage));
    }
    list_->setHeaderLabels(headers);
    // Widths are reapplied after the headers are set, one per kColumns entry.
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        list_->setColumnWidth(column, kColumns[column].width);
    }
}

}  // namespace velomar::ui::import
