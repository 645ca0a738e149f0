#include "ui/burn/CdTextDialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "burn/session/CdTextInfo.h"
#include "ui/Localize.h"

namespace velomar::ui {

CdTextDialog::CdTextDialog(app::Settings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      title_(new QLineEdit(this)),
      artist_(new QLineEdit(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QString::fromLatin1(kCdTextInfoSection.data(), kCdTextInfoSection.size()));
    setModal(true);
    const burn::CdTextInfo info(settings_);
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
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);
    SetControlId(*ok_, kCdTextOkId);
    SetControlId(*cancel, kCdTextCancelId);
    SetControlId(*titleLabel, kCdTextTitleLabelId);
    SetControlId(*artistLabel, kCdTextArtistLabelId);
    SetControlId(*note, kCdTextNoteId);
    auto* fields = new QFormLayout;
    fields->addRow(titleLabel, title_);
    fields->addRow(artistLabel, artist_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(420, 160);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Localize();
}

void CdTextDialog::accept()
{
    burn::CdTextInfo info(settings_);
    info.title = title_->text().toStdString();
    info.artist = artist_->text().toStdString();
    info.Store(settings_);
    QDialog::accept();
}

void CdTextDialog::Localize()
{
    LocalizeWindow(*this, kCdTextInfoSection);
    LocalizeCaption(*this, kCdTextInfoSection, QStringLiteral("CD Text Information"));
}

void CdTextDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        Localize();
    }
    QDialog::changeEvent(event);
}

}  // namespace velomar::ui
