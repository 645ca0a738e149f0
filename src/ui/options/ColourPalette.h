#pragma once
// The small palette window a colour button opens: twenty cells of the
// standard system colours, four to a row, and "Other..." for the desktop's
// colour dialog. A cell or the dialog's choice closes it with that colour.
#include <QDialog>

#include <cstdint>
#include <optional>

namespace velomar::ui::options {

class ColourPalette final : public QDialog {
public:
    explicit ColourPalette(std::uint32_t current, QWidget* parent = nullptr);

    // The colour chosen, as 0x00BBGGRR; none when the window was closed.
    std::optional<std::uint32_t> Chosen() const { return chosen_; }
    // Chooses cell `index` (0 to 19), as a click on it does.
    void ChooseCell(int index);

private:
    void ChooseOther();

    std::uint32_t current_;
    std::optional<std::uint32_t> chosen_;
};

}  // namespace velomar::ui::options
