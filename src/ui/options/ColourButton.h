#pragma once
// A button that shows a colour; clicking it opens the palette window, and
// the colour chosen there becomes the button's.
#include <QPushButton>

#include <cstdint>

namespace velomar::ui::options {

class ColourButton final : public QPushButton {
public:
    explicit ColourButton(QWidget* parent = nullptr);

    void SetColour(std::uint32_t colorRef);
    std::uint32_t Colour() const { return colour_; }

private:
    void OpenPalette();

    std::uint32_t colour_ = 0;
};

}  // namespace velomar::ui::options
