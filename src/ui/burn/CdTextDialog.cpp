/*
 * Edits the album title and artist that go on the disc as CD-Text, starting from the values
 * CdTextInfo reads out of the settings. Each change in either field builds a fresh CdTextInfo with
 * the typed texts and asks it how title and artist will be written, given the tracks' names. A
 * label under each field shows that written form only where it differs from what was typed. Only
 * accept stores anything: it writes the typed texts back through CdTextInfo::Store before closing.
 */
#include "ui/burn/CdTextDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/session/CdTextInfo.h"
#include "ui/Localize.h"

namespace velomar::ui::burn {

namespace {

// Plain-text format makes a typed string that looks like markup appear as its own characters. The
// object name lets callers find each label.
QLabel* AsWrittenLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Shown only where the disc will not read as typed.
void ShowWritten(QLabel& label, const std::string& typed, const std::string& written)
{
    // The text is set even when the label stays hidden, so it is already current when it next
    // shows.
    label.setText(ToQString(app::LangFormat(app::kTextCdTextAsWritten, {written})));
    // Example: typed "Abc" and written "Abc" hides the label; any difference shows it.
    label.setVisible(written != typed);
}

}  // namespace

CdTextDialog::CdTextDialog(app::Settings& settings, std::vector<disc::CdTextTrackNames> tracks, QWidget* parent)
    : SectionDialog(kCdTextInfoSection, QStringLiteral("CD Text Information"), parent),
      settings_(settings),
      tracks_(std::move(tracks)),
      title_(new QLineEdit(this)),
      artist_(new QLineEdit(this)),
      titleWritten_(AsWrittenLabel(this, QStringLiteral("titleAsWritten"))),
      artistWritten_(AsWrittenLabel(this, QStringLiteral("artistAsWritten"))),
      ok_(AddButton(QStringLiteral("OK"), kCdTextOkId, QDialogButtonBox::AcceptRole))
{
    setModal(true);
    // The fields open on the stored values, not on empty text.
    const velomar::burn::CdTextInfo info(settings_);
    title_->setText(ToQString(info.title));
    artist_->setText(ToQString(info.artist));
    title_->setAccessibleName(QStringLiteral("Album title"));
    artist_->setAccessibleName(QStringLiteral("Album artist"));
    auto* titleLabel = new QLabel(QStringLiteral("&Title:"), this);
    auto* artistLabel = new QLabel(QStringLiteral("&Artist:"), this);
    // The buddies let the "&" mnemonics in the labels move focus to their fields.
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
    // An empty label cell puts the written form under the field's edit column.
    fields->addRow(nullptr, titleWritten_);
    fields->addRow(artistLabel, artist_);
    fields->addRow(nullptr, artistWritten_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(&ButtonRow());
    resize(420, 160);
    // Connected after the fields are filled, so the initial setText calls do not trigger it; the
    // explicit call below covers the starting values.
    connect(title_, &QLineEdit::textChanged, this, [this] { ShowAsWritten(); });
    connect(artist_, &QLineEdit::textChanged, this, [this] { ShowAsWritten(); });
    ShowAsWritten();
    Relabel();
}

void CdTextDialog::ShowAsWritten()
{
    // Starting from the settings keeps every other stored CD-Text value; only the two typed texts
    // are replaced.
    velomar::burn::CdTextInfo info(settings_);
    info.title = title_->text().toStdString();
    info.artist = artist_->text().toStdString();
    ShowWritten(*titleWritten_, info.title, info.TitleAsWritten(tracks_));
    ShowWritten(*artistWritten_, info.artist, info.ArtistAsWritten(tracks_));
}

void CdTextDialog::accept()
{
    velomar::burn::CdTextInfo info(settings_);
    info.title = title_->text().toStdString();
    info.artist = artist_->text().toStdString();
    // Store runs before QDialog::accept, so the settings are already updated when exec returns
    // Accepted.
    info.Store(settings_);
    QDialog::accept();
}

}  // namespace velomar::ui::burn
