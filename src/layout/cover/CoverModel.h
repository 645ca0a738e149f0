#pragma once
// The front cover of a disc's case as the cover dialog edits it: a picture or
// a plain colour behind free-floating blocks of text. Positions are preview
// pixels (one is 1/96 inch); nothing here draws, so every rule can be tested
// without pixels.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velomar::layout::cover {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};

struct CoverPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CoverPoint&, const CoverPoint&) = default;
};

// A rectangle whose right and bottom edges lie outside it.
struct CoverRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Contains(CoverPoint point) const
    {
        return point.x >= left && point.x < Right() && point.y >= top && point.y < Bottom();
    }
    CoverRect Moved(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    friend bool operator==(const CoverRect&, const CoverRect&) = default;
};

// A font as the font dialog describes it. The size that draws is the item's
// point size; the pixel height is kept as chosen. Every font is of the
// sans-serif family, variable pitch.
struct CoverFont {
    std::string face = "Verdana";
    int pixelHeight = 16;
    int weight = 400;  // 100 (thin) to 900 (black); 400 is normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const CoverFont&, const CoverFont&) = default;
};

struct CoverItem {
    int x = 0;
    int y = 0;
    // Where the block stood when last laid out on the preview; hit tests use it.
    CoverRect bounds;
    CoverFont font;
    // Lines are separated by a carriage return and a line feed.
    std::string text;
    Rgb colour;
    bool hover = false;
    bool selected = false;
    int pointSize = 90;  // tenths of a point
    int lineGap = 4;     // preview pixels between lines
};

enum class PictureSize { FitToWidth = 0, FitToHeight = 1, Original = 2 };
enum class HorizontalAlign { Left = 0, Centre = 1, Right = 2 };
enum class VerticalAlign { Top = 0, Centre = 1, Bottom = 2 };

struct CoverSettings {
    std::filesystem::path picturePath;
    bool usePicture = true;
    Rgb background = kWhite;
    PictureSize pictureSize = PictureSize::FitToWidth;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool drawEdge = true;
    // The font of inserted text.
    CoverFont insertFont{"Verdana", 12};
};

// The lines of an item's text: split at CR LF (a lone LF counts too); an
// empty text is one empty line.
std::vector<std::string> ItemLines(const std::string& text);
// Lines joined with CR LF, none after the last.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace velomar::layout::cover
