#include "ui/burn/CdTextDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "burn/session/CdTextInfo.h"
#include "ui/Localize.h"

namespace velomar::ui::burn {

CdTextDialog::CdTextDialog(app::Settings& settings, QWidget* parent)
    : SectionDialog(kCdTextInfoSection, QStringLiteral("CD Text Information"), parent),
      settings_(settings),
      title_(new QLineEdit(this)),
      artist_(new QLineEdit(this)),
      ok_(AddButton(QStringLiteral("OK"), kCdTextOkId, QDialogButtonBox::AcceptRole))
{
    setModal(true);
    const velomar::burn::CdTextInfo info(settings_);
    title_->setText(ToQString(info.title));
    artist_->setText(ToQString(info.artist));
    title_->setAccessibleName(QStringLiteral("Album title"));
    artist_->setAccessibleName(QStringLiteral("Album artist"));
    auto* titleLabel = new QLabel(QStringLiteral("&Title:"), this);
    auto* artistLabel = new QLabel(QStringLiteral("&Artist:"), this);
    titleLabel->setBuddy(title_);
    artistLabel->setBuddy(artist_);
    auto* note = new QLabel(
        QStringLiteral("The CD text of each track is taken from the ID3 tag and file name."), this);
    note->setWordWrap(true);
    AddButton(QStringLiteral("Cancel"), kCdTextCancelId, QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    SetControlId(*titleLabel, kCdTextTitleLabelId);
    SetControlId(*artistLabel, kCdTextArtistLabelId);
    SetControlId(*note, kCdTextNoteId);
    auto* fields = new QFormLayout;
    fields->addRow(titleLabel, title_);
    fields->addRow(artistLabel, artist_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(&ButtonRow());
    resize(420, 160);
    Relabel();
}

void CdTextDialog::accept()
{
    velomar::burn::CdTextInfo info(settings_);
    info.title = title_->text().toStdString();
    info.artist = artist_->text().toStdString();
    info.Store(settings_);
    QDialog::accept();
}

}  // namespace velomar::ui::burn
