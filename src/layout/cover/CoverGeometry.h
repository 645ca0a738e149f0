#pragma once
// Where the cover and its parts go: the cover's place on the printed page in
// millimetres, the background picture's rectangle, and the lines of a text
// block. One preview pixel is 1/96 inch, so the preview is the printed cover
// at 96 pixels per inch and a print is the preview scaled.
#include <optional>
#include <vector>

#include "layout/cover/CoverModel.h"

namespace velomar::layout::cover {

inline constexpr int kPreviewDpi = 96;
inline constexpr double kMillimetresPerInch = 25.4;
// The cover on the page: from the paper's top-left corner, in millimetres.
inline constexpr double kCoverLeftMm = 20.0;
inline constexpr double kCoverTopMm = 20.0;
inline constexpr double kCoverWidthMm = 126.0;
inline constexpr double kCoverHeightMm = 121.0;

// Millimetres as whole pixels at `dpi`, rounded to the nearest.
int MillimetresToPixels(double millimetres, int dpi);

// The preview area: the cover at 96 pixels per inch, at (0, 0).
CoverRect PreviewRect();

// What the print needs of the printer: its resolutions and where its
// printable area (the drawing origin) lies on the paper, in device pixels.
struct PrinterMetrics {
    int dpiX = 0;
    int dpiY = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// The cover on the page, in the printer's pixels from its drawing origin.
CoverRect PrintRectangle(const PrinterMetrics& printer);
// Printer pixels per preview pixel: the vertical resolutions' ratio.
double PrintScale(const PrinterMetrics& printer);

// The font's character height in pixels for a target of `dpiY`; point size
// in tenths of a point.
int FontPixelHeight(int pointSize, int dpiY);

// The picture's rectangle in `target`; none for a picture without width or
// height. `scale` applies to the original size only.
std::optional<CoverRect> PicturePlacement(const CoverRect& target, int pictureWidth, int pictureHeight,
                                          const CoverSettings& settings, double scale);

struct LineSize {
    int width = 0;
    int height = 0;
};

struct ItemPlacement {
    std::vector<CoverRect> lines;
    CoverRect bounds;  // the first line's corner, the widest line, all lines and gaps
};

// Line i of an item starts at target.left + x * scale, its top at
// target.top + (y + gap * i) * scale plus the heights of the lines above.
// `lineSizes` holds each line's measured size at the target.
ItemPlacement PlaceItem(const CoverItem& item, const CoverRect& target, double scale,
                        const std::vector<LineSize>& lineSizes);

}  // namespace velomar::layout::cover
