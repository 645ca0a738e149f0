/*
 * Turns the cover model into QPainter calls for any paint device, and converts colours and fonts
 * between the model and Qt. PaintCover clips to the target rectangle and paints the background. It
 * then lays every item out through LayOutItems, using font metrics from the painter's own device,
 * and draws each line at its placed rectangle. PrintCoverPage builds the target from a paged
 * device's resolutions and printable origin before handing over to PaintCover. Fonts are always
 * rebuilt from the item's point size at the target's vertical resolution, so the preview and a
 * printer measure and draw text along the same path.
 */
#include "ui/cover/CoverPaint.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "ui/ToQString.h"

namespace velomar::ui::cover {
namespace {

using layout::cover::ItemPlacement;
using layout::cover::LineSize;

// Used only by PointSizeOf, to turn a pixel size back into points.
constexpr double kPointsPerInch = 72.0;

QRect ToQRect(const CoverRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// The item's point size becomes pixels at the target's vertical dpi, so the same item is measured
// and drawn with more pixels on a printer than on the 96 dpi preview.
QFont TargetFont(const CoverItem& item, const CoverTarget& target)
{
    return ToQFont(item.font, layout::cover::FontPixelHeight(item.pointSize, target.dpiY));
}

void PaintBackground(QPainter& painter, const CoverTarget& target, const CoverSettings& settings,
                     const QImage& picture)
{
    // Without a picture the colour fills the whole target rectangle. With one, PicturePlacement
    // decides where the picture goes, and the area is left unpainted when it gives no placement.
    if (!settings.usePicture) {
        painter.fillRect(ToQRect(target.rect), ToQColor(settings.background));
        return;
    }
    const auto placed =
        layout::cover::PicturePlacement(target.rect, picture.width(), picture.height(), settings, target.scale);
    if (placed) {
        // Smooth filtering matters here because the device scales the picture straight into the
        // placed rectangle.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(ToQRect(*placed), picture);
    }
}

}  // namespace

QImage LoadCoverPicture(const std::filesystem::path& path)
{
    // decodeName turns the native path into a QString. The whole file is read into memory, and the
    // reader decodes from that buffer rather than from the file.
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    // A failed decode gives a null image, and a zero-sized one is turned into a null image too, so
    // callers only need to test isNull.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return {};
    }
    return picture;
}

QColor ToQColor(Rgb colour)
{
    return {colour.red, colour.green, colour.blue};
}

Rgb FromQColor(const QColor& colour)
{
    // toRgb comes first, so a colour held in another spec (HSV, CMYK) still yields RGB components.
    // Each component is in 0..255, so the casts lose nothing.
    const auto rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

QFont ToQFont(const CoverFont& font, int pixelSize)
{
    QFont made(QString::fromStdString(font.face));
    // The hint only takes effect when the face is not found; Qt then falls back to a sans serif.
    made.setStyleHint(QFont::SansSerif);
    // Qt ignores pixel sizes of zero or less, so the size is kept at one pixel or more.
    made.setPixelSize(std::max(1, pixelSize));
    // Clamped to 100..900, the span of QFont::Weight from Thin to Black.
    made.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    made.setItalic(font.italic);
    made.setUnderline(font.underline);
    made.setStrikeOut(font.strikeOut);
    return made;
}

CoverFont FromQFont(const QFont& font)
{
    CoverFont chosen;
    chosen.face = font.family().toStdString();
    // Kept as the height at the preview resolution. For example, a 12 pt choice gives PointSizeOf
    // 120 tenths, which FontPixelHeight converts at kPreviewDpi.
    chosen.pixelHeight = layout::cover::FontPixelHeight(PointSizeOf(font), layout::cover::kPreviewDpi);
    chosen.weight = static_cast<int>(font.weight());
    chosen.italic = font.italic();
    chosen.underline = font.underline();
    chosen.strikeOut = font.strikeOut();
    return chosen;
}

int PointSizeOf(const QFont& font)
{
    // A font set in points reports its size directly, so 10.5 pt becomes 105. A font set in pixels
    // reports a point size of -1, so its pixel size is converted at the preview dpi: 16 px × 72 ×
    // 10 / 96 = 120, that is 12 pt.
    if (font.pointSizeF() > 0) {
        return static_cast<int>(std::lround(font.pointSizeF() * 10));
    }
    return static_cast<int>(std::lround(font.pixelSize() * kPointsPerInch * 10.0 / layout::cover::kPreviewDpi));
}

std::vector<ItemPlacement> LayOutItems(const std::vector<CoverItem>& items, const CoverTarget& target,
                                       const QPaintDevice& device)
{
    std::vector<ItemPlacement> placements;
    for (const auto& item : items) {
        // The metrics are taken against the given device, so widths follow that device's
        // resolution; a printer and the widget can give different advances for the same line.
        const QFontMetrics metrics(TargetFont(item, target), &device);
        std::vector<LineSize> sizes;
        for (const auto& line : layout::cover::ItemLines(item.text)) {
            // Each line's size is its advance width and the font's full line height, whatever
            // characters the line holds.
            sizes.push_back({metrics.horizontalAdvance(ToQString(line)), metrics.height()});
        }
        // One placement per item, in the items' order; PaintCover and the preview index placements
        // and items together.
        placements.push_back(layout::cover::PlaceItem(item, target.rect, target.scale, sizes));
    }
    return placements;
}

std::vector<ItemPlacement> PaintCover(QPainter& painter, const CoverTarget& target, const CoverSettings& settings,
                                      const QImage& picture, const std::vector<CoverItem>& items)
{
    // save and restore bracket the clip, pen, brush, font and render hints, so the caller's
    // painter is unchanged afterwards.
    painter.save();
    painter.setClipRect(ToQRect(target.rect));
    PaintBackground(painter, target, settings, picture);
    // Laid out against the painter's own device, so the placements match what is drawn below.
    auto placements = LayOutItems(items, target, *painter.device());
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& item = items[index];
        const auto font = TargetFont(item, target);
        painter.setFont(font);
        painter.setPen(ToQColor(item.colour));
        const QFontMetrics metrics(font, painter.device());
        const auto lines = layout::cover::ItemLines(item.text);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            // lines has one rectangle per entry of ItemLines, because LayOutItems built it from
            // the same text.
            const auto& rect = placements[index].lines[line];
            // drawText takes a baseline point, so the line's top is moved down by the font's
            // ascent.
            painter.drawText(QPoint(rect.left, rect.top + metrics.ascent()), ToQString(lines[line]));
        }
    }
    if (settings.drawEdge) {
        // The thinnest line the target draws, on the cover's outermost pixels.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        const auto& rect = target.rect;
        // Width and height are each reduced by one because an outlined QRect covers one pixel more
        // than its size. The edge then lands on the last column and row inside the clip.
        painter.drawRect(QRect(rect.left, rect.top, rect.width - 1, rect.height - 1));
    }
    painter.restore();
    return placements;
}

layout::cover::PrinterMetrics MetricsOf(const QPagedPaintDevice& device)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    // The top-left of the printable area in device pixels, measured from the paper's corner.
    const auto origin = device.pageLayout().paintRectPixels(dpiX).topLeft();
    return {dpiX, dpiY, origin.x(), origin.y()};
}

bool PrintCoverPage(QPagedPaintDevice& device, const CoverSettings& settings, const QImage& picture,
                    const std::vector<CoverItem>& items)
{
    // Read from the device before the painter begins on it.
    const auto metrics = MetricsOf(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const CoverTarget target{layout::cover::PrintRectangle(metrics), layout::cover::PrintScale(metrics),
                             metrics.dpiY};
    PaintCover(painter, target, settings, picture, items);
    // The result of end is returned, so a device that fails while finishing the page also gives
    // false.
    return painter.end();
}

}  // namespace velomar::ui::cover
