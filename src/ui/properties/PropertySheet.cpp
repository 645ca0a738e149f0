/*
 * Builds a layout track's property dialog. GeneralPage fills read-only, selectable labels from the
 * file and the layout's texts. Id3TagPage holds editable tag fields along with the values it was
 * opened with. PropertySheet puts both in tabs above OK and Cancel. Labels carry control ids so
 * the language file can relabel them, and each relabel copies the label texts into the controls'
 * accessible names. On OK, accept writes only the changed fields and records what was written;
 * ShowTrackProperties then gives the title, artist and album to the layout.
 */
#include "ui/properties/PropertySheet.h"

#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/TrackProperties.h"
#include "tags/GenreNames.h"
#include "tags/TagFields.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"

namespace velomar::ui::properties {
namespace {

constexpr int kIconSize = 32;

std::string ToUtf8(const QString& text)
{
    // QString::toStdString yields UTF-8.
    return text.toStdString();
}

// Removes every '&' mnemonic marker and colon, then trims: "Al&bum:" becomes "Album".
QString NameWithoutAmpersand(const QString& label)
{
    QString name = label;
    return name.remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
}

// A label, its control and the label's identifier, so the language file
// relabels it and the control is named after it for assistive tools.
QLabel* AddRow(QFormLayout& form, int labelId, const QString& label, QWidget* control)
{
    // The caption has no parent yet; form.addRow reparents it together with the control.
    auto* caption = new QLabel(label);
    SetControlId(*caption, labelId);
    caption->setBuddy(control);
    // The name is set from the built-in label here, and NameAfterBuddies replaces it after the
    // language file has relabelled the label.
    control->setAccessibleName(NameWithoutAmpersand(label));
    form.addRow(caption, control);
    return caption;
}

// Names follow their labels once the language file has relabelled them.
void NameAfterBuddies(QWidget& page)
{
    // findChildren searches recursively, so labels inside nested layouts' widgets are covered too.
    for (auto* label : page.findChildren<QLabel*>()) {
        if (auto* buddy = label->buddy()) {
            buddy->setAccessibleName(NameWithoutAmpersand(label->text()));
        }
    }
}

QLabel* ValueLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Mouse and keyboard selection plus StrongFocus let keyboard users tab to a value and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

void LocalizeTab(QTabWidget& pages, QWidget& page, std::string_view section, const QString& builtin)
{
    // A page not in the tab widget gives -1 and is left alone.
    const int index = pages.indexOf(&page);
    if (index < 0) {
        return;
    }
    const auto title = app::LangText(section, "Title");
    pages.setTabText(index, title.empty() ? builtin : ToQString(title));
}

}  // namespace

GeneralPage::GeneralPage(const layout::LayoutTrack& track, QWidget* parent)
    : QWidget(parent),
      icon_(new QLabel),
      name_(ValueLabel({})),
      type_(ValueLabel({})),
      location_(ValueLabel({})),
      size_(ValueLabel({})),
      length_(ValueLabel({})),
      infoLabel_(new QLabel),
      info_(ValueLabel({})),
      infoLabelText_(layout::InfoLabelText(track))
{
    // The icon, the name and the MIME type comment all come from the display name of the track's
    // path.
    const QFileInfo file(ToDisplayName(track.path));
    icon_->setPixmap(QFileIconProvider().icon(file).pixmap(kIconSize, kIconSize));
    icon_->setAccessibleName(QStringLiteral("Icon"));
    name_->setText(file.fileName());
    name_->setAccessibleName(QStringLiteral("Display Name"));
    type_->setText(QMimeDatabase().mimeTypeForFile(file).comment());
    const auto texts = layout::GeneralPage(track);
    location_->setText(ToQString(texts.location));
    size_->setText(ToQString(texts.size));
    length_->setText(ToQString(texts.length));
    // Tab characters become four spaces and outer whitespace is trimmed before showing the info
    // text.
    info_->setText(ToQString(texts.infoText).replace(QLatin1Char('\t'), QStringLiteral("    ")).trimmed());
    info_->setAccessibleName(ToQString(texts.infoLabel));
    // infoLabel_ has no text yet: Localize fills it from infoLabelText_. It is added without
    // AddRow because it has no control id.
    infoLabel_->setBuddy(info_);

    auto* header = new QHBoxLayout;
    header->addWidget(icon_);
    header->addWidget(name_, 1);
    auto* form = new QFormLayout;
    AddRow(*form, kTypeLabelId, QStringLiteral("Type:"), type_);
    AddRow(*form, kLocationLabelId, QStringLiteral("Location:"), location_);
    AddRow(*form, kSizeLabelId, QStringLiteral("Size:"), size_);
    AddRow(*form, kLengthLabelId, QStringLiteral("Length:"), length_);
    form->addRow(infoLabel_, info_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(form);
    layout->addStretch();
    Localize();
}

void GeneralPage::Localize()
{
    LocalizeWindow(*this, kGeneralSection);
    infoLabel_->setText(ToQString(app::LangString(infoLabelText_)));
    // The info value's name is taken from its label only after Localize has set that label's text.
    info_->setAccessibleName(NameWithoutAmpersand(infoLabel_->text()));
    NameAfterBuddies(*this);
}

Id3TagPage::Id3TagPage(const tags::Id3TagFields& fields, QWidget* parent)
    : QWidget(parent),
      before_(fields),
      title_(new QLineEdit(ToQString(fields.title))),
      artist_(new QLineEdit(ToQString(fields.artist))),
      album_(new QLineEdit(ToQString(fields.album))),
      year_(new QLineEdit(ToQString(fields.year))),
      genre_(new QComboBox),
      comment_(new QPlainTextEdit(ToQString(fields.comment)))
{
    SetControlId(*title_, kTitleEditId);
    SetControlId(*artist_, kArtistEditId);
    SetControlId(*album_, kAlbumEditId);
    SetControlId(*year_, kYearEditId);
    SetControlId(*genre_, kGenreEditId);
    SetControlId(*comment_, kCommentEditId);
    // With an editable combo and NoInsert, typed genres are never added to the list. Clearing the
    // index first lets setEditText show a stored genre that is not one of the listed names.
    genre_->setEditable(true);
    genre_->setInsertPolicy(QComboBox::NoInsert);
    for (const auto name : tags::GenreNames()) {
        genre_->addItem(ToQString(name));
    }
    genre_->setCurrentIndex(-1);
    genre_->setEditText(ToQString(fields.genre));
    // Tab moves focus instead of inserting a tab into the comment.
    comment_->setTabChangesFocus(true);

    auto* form = new QFormLayout(this);
    AddRow(*form, kTitleLabelId, QStringLiteral("&Title:"), title_);
    AddRow(*form, kArtistLabelId, QStringLiteral("&Artist:"), artist_);
    AddRow(*form, kAlbumLabelId, QStringLiteral("Al&bum:"), album_);
    AddRow(*form, kYearLabelId, QStringLiteral("&Year:"), year_);
    AddRow(*form, kGenreLabelId, QStringLiteral("&Genre:"), genre_);
    AddRow(*form, kCommentLabelId, QStringLiteral("&Comment:"), comment_);
    Localize();
}

tags::Id3TagFields Id3TagPage::Fields() const
{
    // Aggregate initialisation is positional, so the order must follow the declaration order of
    // Id3TagFields' members.
    return tags::Id3TagFields{ToUtf8(title_->text()),          ToUtf8(artist_->text()),
                              ToUtf8(album_->text()),          ToUtf8(year_->text()),
                              ToUtf8(comment_->toPlainText()), ToUtf8(genre_->currentText())};
}

tags::Id3TagChanges Id3TagPage::Changes() const
{
    // A field counts only if its widget is marked modified and its text now differs from the
    // opened value. A title retyped back to its original text yields nullopt.
    const auto edited = [](bool modified, const QString& text, const std::string& before) {
        const auto now = ToUtf8(text);
        return modified && now != before ? std::optional<std::string>(now) : std::nullopt;
    };
    return tags::Id3TagChanges{
        edited(title_->isModified(), title_->text(), before_.title),
        edited(artist_->isModified(), artist_->text(), before_.artist),
        edited(album_->isModified(), album_->text(), before_.album),
        edited(year_->isModified(), year_->text(), before_.year),
        edited(comment_->document()->isModified(), comment_->toPlainText(), before_.comment),
        edited(true, genre_->currentText(), before_.genre),
    };
}

void Id3TagPage::Localize()
{
    LocalizeWindow(*this, kId3TagSection);
    NameAfterBuddies(*this);
}

PropertySheet::PropertySheet(const layout::LayoutTrack& track, app::MessageBoxPresenter& presenter,
                             QWidget* parent)
    // The caption is message 168, not the section's (Relabel).
    : SectionDialog(kSheetSection, {}, parent),
      path_(track.path),
      presenter_(presenter),
      pages_(new QTabWidget),
      general_(new GeneralPage(track)),
      ok_(AddButton(QStringLiteral("OK"), kOkId, QDialogButtonBox::AcceptRole)),
      cancel_(AddButton(QStringLiteral("Cancel"), kCancelId, QDialogButtonBox::RejectRole))
{
    pages_->addTab(general_, QStringLiteral("General"));
    // Only tracks that pass HasTagPage get the tag tab, and its fields are read from the file when
    // the sheet opens.
    if (layout::HasTagPage(track)) {
        tagPage_ = new Id3TagPage(tags::ReadTagFields(track.path));
        pages_->addTab(tagPage_, QStringLiteral("ID3 Tag"));
    }
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(&ButtonRow());
    resize(440, 420);
    Relabel();
}

void PropertySheet::Relabel()
{
    // The title comes from a text id, and is set before the base class relabels the section's
    // controls.
    setWindowTitle(ToQString(app::LangString(app::kTextProperty)));
    SectionDialog::Relabel();
    general_->Localize();
    LocalizeTab(*pages_, *general_, kGeneralSection, QStringLiteral("General"));
    if (tagPage_ != nullptr) {
        tagPage_->Localize();
        LocalizeTab(*pages_, *tagPage_, kId3TagSection, QStringLiteral("ID3 Tag"));
        // Vorbis comments are no ID3 tag: the page keeps the fields, not the name.
        if (tags::TagKindOf(path_) == tags::TagKind::Comments) {
            pages_->setTabText(pages_->indexOf(tagPage_), ToQString(app::LangString(app::kTextTagPage)));
        }
    }
}

void PropertySheet::accept()
{
    if (tagPage_ != nullptr) {
        // The fields are captured before writing, but written_ takes them only once the write has
        // succeeded.
        const auto after = tagPage_->Fields();
        // A returned failure is shown, and returning here skips QDialog::accept, so the dialog
        // stays open with its edits.
        if (const auto failure = tags::WriteTagFields(path_, tagPage_->Changes())) {
            presenter_.Show(tags::TagWriteFailureText(*failure), "Velomar",
                            {app::MessageButtons::Ok, app::MessageIcon::Stop});
            return;
        }
        written_ = after;
    }
    // A sheet without a tag page accepts with written_ left empty.
    QDialog::accept();
}

bool ShowTrackProperties(const layout::LayoutTrack& track, layout::CdLayout& layout,
                         app::MessageBoxPresenter& presenter, QWidget* owner)
{
    PropertySheet sheet(track, presenter, owner);
    // Cancel, or an accept with nothing written (no tag page), leaves the layout untouched and
    // returns false.
    if (sheet.exec() != QDialog::Accepted || !sheet.Written()) {
        return false;
    }
    const auto& fields = *sheet.Written();
    // Only the title, artist and album reach the layout; year, genre and comment stay in the file
    // alone.
    layout.ApplyTagTexts(track.path, fields.title, fields.artist, fields.album);
    return true;
}

}  // namespace velomar::ui::properties
