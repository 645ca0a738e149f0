/*
 * Converts the cover's millimetre sizes into pixel rectangles for the preview and for a printer.
 * It also places the background picture, and each line of a text block, inside a target rectangle.
 * Block positions stay in preview pixels, and PrintScale turns them into printer pixels.
 * PicturePlacement and PlaceItem take that scale, and the caller supplies each line's measured
 * size at the target.
 */
#include "layout/cover/CoverGeometry.h"

#include <algorithm>
#include <cmath>

namespace velomar::layout::cover {
namespace {

int Scaled(int value, double scale)
{
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value * scale));
}

// The picture's top-left edge along one axis: start, centre or end. Halves
// are rounded toward zero.
int Aligned(int start, int extent, int size, int choice)
{
    // The choice is the alignment enum's value: 1 centres and 2 aligns to the end. Example: start
    // 0, extent 475 and size 300 centred gives 0 + 175 / 2 = 87.
    switch (choice) {
        case 1:
            return start + (extent - size) / 2;
        case 2:
            return start + extent - size;
        default:
            return start;
    }
}

}  // namespace

int MillimetresToPixels(double millimetres, int dpi)
{
    // Example: 126 mm at 96 dpi is 12096 / 25.4 = 476.22, which gives 476. 121 mm gives 457.32,
    // which gives 457.
    return static_cast<int>(std::lround(millimetres * dpi / kMillimetresPerInch));
}

CoverRect PreviewRect()
{
    return {0, 0, MillimetresToPixels(kCoverWidthMm, kPreviewDpi), MillimetresToPixels(kCoverHeightMm, kPreviewDpi)};
}

CoverRect PrintRectangle(const PrinterMetrics& printer)
{
    // The cover's corner on the paper, less the printable area's offset, because drawing starts at
    // that offset.
    return {MillimetresToPixels(kCoverLeftMm, printer.dpiX) - printer.offsetX,
            MillimetresToPixels(kCoverTopMm, printer.dpiY) - printer.offsetY,
            MillimetresToPixels(kCoverWidthMm, printer.dpiX), MillimetresToPixels(kCoverHeightMm, printer.dpiY)};
}

double PrintScale(const PrinterMetrics& printer)
{
    // Only the vertical ratio is taken, and it scales both axes. Example: 600 dpi gives 6.25
    // printer pixels per preview pixel.
    return static_cast<double>(printer.dpiY) / kPreviewDpi;
}

int FontPixelHeight(int pointSize, int dpiY)
{
    // Example: 90 tenths at 96 dpi is 9 × 96 / 72 = 12 pixels, and 160 at 600 dpi gives 133. Tiny
    // sizes are raised to 1.
    return std::max(1, static_cast<int>(std::lround(pointSize / 10.0 * dpiY / 72.0)));
}

std::optional<CoverRect> PicturePlacement(const CoverRect& target, int pictureWidth, int pictureHeight,
                                          const CoverSettings& settings, double scale)
{
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return std::nullopt;
    }
    // 64-bit values keep width × pictureHeight from overflowing an int. The division truncates: a
    // width of 476 for a 1000 × 800 picture gives a height of 380.
    std::int64_t width = 0;
    std::int64_t height = 0;
    switch (settings.pictureSize) {
        case PictureSize::FitToWidth:
            width = target.width;
            height = width * pictureHeight / pictureWidth;
            break;
        case PictureSize::FitToHeight:
            height = target.height;
            width = height * pictureWidth / pictureHeight;
            break;
        case PictureSize::Original:
            width = std::llround(pictureWidth * scale);
            height = std::llround(pictureHeight * scale);
            break;
    }
    // Capped at 2^30 so the narrowing to int keeps its value.
    const auto w = static_cast<int>(std::min<std::int64_t>(width, 1 << 30));
    const auto h = static_cast<int>(std::min<std::int64_t>(height, 1 << 30));
    // A picture larger than the target gets a negative left or top when centred or aligned to the
    // end.
    return CoverRect{Aligned(target.left, target.width, w, static_cast<int>(settings.horizontal)),
                     Aligned(target.top, target.height, h, static_cast<int>(settings.vertical)), w, h};
}

ItemPlacement PlaceItem(const CoverItem& item, const CoverRect& target, double scale,
                        const std::vector<LineSize>& lineSizes)
{
    ItemPlacement placement;
    // Every line starts at the same scaled x.
    const int left = target.left + Scaled(item.x, scale);
    int above = 0;
    int widest = 0;
    for (std::size_t index = 0; index < lineSizes.size(); ++index) {
        const auto line = static_cast<int>(index);
        // The gap is scaled together with y, but the heights above are added as measured at the
        // target. Example at scale 1 with y 100, gap 4 and 12-pixel lines: the lines' tops are
        // 100, 116 and 132.
        const int top = target.top + Scaled(item.y + item.lineGap * line, scale) + above;
        placement.lines.push_back({left, top, lineSizes[index].width, lineSizes[index].height});
        above += lineSizes[index].height;
        widest = std::max(widest, lineSizes[index].width);
    }
    if (placement.lines.empty()) {
        // With no lines the bounds are empty, at the block's origin.
        placement.bounds = {left, target.top + Scaled(item.y, scale), 0, 0};
        return placement;
    }
    const auto& first = placement.lines.front();
    // The height runs from the first line's top to the last line's bottom, so it includes the
    // gaps.
    placement.bounds = {first.left, first.top, widest, placement.lines.back().Bottom() - first.top};
    return placement;
}

}  // namespace velomar::layout::cover
