#pragma once
// "CD Text Information": the album title and performer that go on the disc
// as CD-Text; OK stores them in the settings, Cancel keeps the old ones.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "disc/CdText.h"
#include "ui/SectionDialog.h"

namespace velomar::ui::burn {

inline constexpr std::string_view kCdTextInfoSection = "CD_TEXT_INFO_DLG";

enum CdTextControlId : int {
    kCdTextOkId = 1,
    kCdTextCancelId = 2,
    kCdTextTitleLabelId = 1060,
    kCdTextArtistLabelId = 1061,
    kCdTextNoteId = 1062,
};

class CdTextDialog final : public SectionDialog {
public:
    // `tracks`: the names the layout's tracks carry, which decide with the
    // album's texts how all of them are written.
    CdTextDialog(app::Settings& settings, std::vector<disc::CdTextTrackNames> tracks, QWidget* parent);

    QLineEdit& Title() { return *title_; }
    QLineEdit& Artist() { return *artist_; }
    QPushButton& OkButton() { return *ok_; }

    // "On the disc: ..." under a field whose text the disc shows otherwise.
    QLabel& TitleAsWritten() { return *titleWritten_; }
    QLabel& ArtistAsWritten() { return *artistWritten_; }

    void accept() override;

private:
    void ShowAsWritten();

    app::Settings& settings_;
    std::vector<disc::CdTextTrackNames> tracks_;
    QLineEdit* title_;
    QLineEdit* artist_;
    QLabel* titleWritten_;
    QLabel* artistWritten_;
    QPushButton* ok_;
};

}  // namespace velomar::ui::burn
