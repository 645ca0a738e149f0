#pragma once
// Colours are kept as 0x00BBGGRR integers in the settings and skin files;
// this is the one place they become Qt colours. Font names of the classic
// look (Arial, Verdana) become a sans-serif style hint.
#include <QColor>
#include <QFont>

#include <cstdint>

namespace velomar::ui {

inline QColor ColourFromColorRef(std::uint32_t colorRef)
{
    return QColor(static_cast<int>(colorRef & 0xFFu), static_cast<int>((colorRef >> 8) & 0xFFu),
                  static_cast<int>((colorRef >> 16) & 0xFFu));
}

inline std::uint32_t ColorRefFromColour(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

inline QFont SansSerifFont(int pixelHeight, QFont::Weight weight)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

}  // namespace velomar::ui
