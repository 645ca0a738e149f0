#pragma once
// The chooser of inexact CDDB matches: genre, artist, album and disc id of
// each match in the server's order, the first selected. OK with a selected
// row gives that match; OK without one does nothing; Cancel gives none.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "import/cddb/CddbRecords.h"
#include "ui/SectionDialog.h"

class QPushButton;
class QTreeWidget;

namespace velomar::ui::import {

inline constexpr std::string_view kInexactMatchSection = "INEXACT_MATCH_DIALOG";

enum MatchChooserControlId : int {
    kMatchOkId = 1,
    kMatchCancelId = 2,
};

class MatchChooserDialog final : public SectionDialog {
public:
    MatchChooserDialog(const std::vector<velomar::import::cddb::CddbMatch>& matches,
                       QWidget* parent = nullptr);

    // The row chosen with OK; nothing before OK or after Cancel.
    std::optional<std::size_t> Chosen() const { return chosen_; }

    QTreeWidget& Matches() { return *list_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }

    void accept() override;

private:
    void Relabel() override;

    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::optional<std::size_t> chosen_;
};

}  // namespace velomar::ui::import
