#pragma once
// The property sheet of a layout track: the General page (what the file is)
// and, for MP3 tracks, the ID3 Tag page, whose fields are written back on OK.
// Only the fields the user changed are written; a write that fails says why
// and keeps the sheet open, so nothing typed is lost and the layout's rows
// stay as they were.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>
#include <string_view>

#include "app/MessageBox.h"
#include "layout/CdLayout.h"
#include "layout/LayoutTrack.h"
#include "tags/Id3TagFields.h"
#include "ui/SectionDialog.h"

namespace velomar::ui::properties {

inline constexpr std::string_view kSheetSection = "PROPERTY_SHEET";
inline constexpr std::string_view kGeneralSection = "PROPERTY_GENERAL";
inline constexpr std::string_view kId3TagSection = "PROPERTY_ID3TAG";

// Control identifiers of the pages' language sections.
enum ControlId : int {
    kOkId = 1,
    kCancelId = 2,
    kTitleEditId = 1025,
    kArtistEditId = 1026,
    kAlbumEditId = 1027,
    kYearEditId = 1028,
    kGenreEditId = 1029,
    kCommentEditId = 1030,
    kTitleLabelId = 1031,
    kArtistLabelId = 1032,
    kAlbumLabelId = 1033,
    kYearLabelId = 1034,
    kGenreLabelId = 1035,
    kCommentLabelId = 1036,
    kTypeLabelId = 1040,
    kLocationLabelId = 1041,
    kSizeLabelId = 1042,
    kLengthLabelId = 1043,
};

class GeneralPage final : public QWidget {
public:
    explicit GeneralPage(const layout::LayoutTrack& track, QWidget* parent = nullptr);

    QLabel& Icon() { return *icon_; }
    QLabel& DisplayName() { return *name_; }
    QLabel& Type() { return *type_; }
    QLabel& Location() { return *location_; }
    QLabel& Size() { return *size_; }
    QLabel& Length() { return *length_; }
    QLabel& InfoLabel() { return *infoLabel_; }
    QLabel& Info() { return *info_; }

    void Localize();

private:
    QLabel* icon_;
    QLabel* name_;
    QLabel* type_;
    QLabel* location_;
    QLabel* size_;
    QLabel* length_;
    QLabel* infoLabel_;
    QLabel* info_;
    app::TextId infoLabelText_;  // the label of the format text
};

class Id3TagPage final : public QWidget {
public:
    explicit Id3TagPage(const tags::Id3TagFields& fields, QWidget* parent = nullptr);

    // The fields as they stand now.
    tags::Id3TagFields Fields() const;
    // The fields the user edited to another value; a field only shown (its
    // text perhaps not exactly what the widget gives back) is not among them.
    tags::Id3TagChanges Changes() const;

    QLineEdit& Title() { return *title_; }
    QLineEdit& Artist() { return *artist_; }
    QLineEdit& Album() { return *album_; }
    QLineEdit& Year() { return *year_; }
    QComboBox& Genre() { return *genre_; }
    QPlainTextEdit& Comment() { return *comment_; }

    void Localize();

private:
    tags::Id3TagFields before_;
    QLineEdit* title_;
    QLineEdit* artist_;
    QLineEdit* album_;
    QLineEdit* year_;
    QComboBox* genre_;
    QPlainTextEdit* comment_;
};

class PropertySheet final : public SectionDialog {
public:
    PropertySheet(const layout::LayoutTrack& track, app::MessageBoxPresenter& presenter,
                  QWidget* parent = nullptr);

    QTabWidget& Pages() { return *pages_; }
    GeneralPage& General() { return *general_; }
    // Nullptr for a WAV track.
    Id3TagPage* TagPage() { return tagPage_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }

    // The fields written on OK; nothing when the sheet has no tag page or
    // was cancelled.
    const std::optional<tags::Id3TagFields>& Written() const { return written_; }

    void accept() override;

private:
    void Relabel() override;

    std::filesystem::path path_;
    app::MessageBoxPresenter& presenter_;
    QTabWidget* pages_;
    GeneralPage* general_;
    Id3TagPage* tagPage_ = nullptr;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::optional<tags::Id3TagFields> written_;
};

// Runs the sheet of `track` modally; after OK with a tag written, every row
// of the track's file takes the new title, artist and album. Returns whether
// the tag was written.
bool ShowTrackProperties(const layout::LayoutTrack& track, layout::CdLayout& layout,
                         app::MessageBoxPresenter& presenter, QWidget* owner);

}  // namespace velomar::ui::properties
