#pragma once
// "CD Text Information": the album title and performer that go on the disc
// as CD-Text; OK stores them in the settings, Cancel keeps the old ones.
#include <QLineEdit>
#include <QPushButton>

#include <string_view>

#include "app/Settings.h"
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
    CdTextDialog(app::Settings& settings, QWidget* parent);

    QLineEdit& Title() { return *title_; }
    QLineEdit& Artist() { return *artist_; }
    QPushButton& OkButton() { return *ok_; }

    void accept() override;

private:
    app::Settings& settings_;
    QLineEdit* title_;
    QLineEdit* artist_;
    QPushButton* ok_;
};

}  // namespace velomar::ui::burn
