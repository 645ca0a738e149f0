#pragma once
// Drawing the cover: on the preview, on a printer and into a PDF file, with
// the same code. Needs Qt Gui alone, so velomar-cli prints with it too.
//
// Every target gets QPainter's own drawing at its resolution: text is drawn
// as text and the picture scaled by the device, so no bitmap of the page is
// ever made (one at 1 200 dpi would take about 136 MB).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <filesystem>
#include <string>
#include <vector>

#include "layout/cover/CoverGeometry.h"
#include "layout/cover/CoverModel.h"

namespace velomar::ui::cover {

using layout::cover::CoverFont;
using layout::cover::CoverItem;
using layout::cover::CoverRect;
using layout::cover::CoverSettings;
using layout::cover::Rgb;

// The printed document's name.
inline constexpr const char* kCoverDocumentName = "Velomar Cover";

// The picture read whole into memory and decoded (JPEG, BMP, GIF and what
// else Qt reads). A file that cannot be read or decoded, or a picture without
// width or height, gives a null image: no picture.
QImage LoadCoverPicture(const std::filesystem::path& path);

QColor ToQColor(Rgb colour);
Rgb FromQColor(const QColor& colour);
// The item's font at `pixelSize` pixels of character height (sans serif
// when the face is missing).
QFont ToQFont(const CoverFont& font, int pixelSize);
// What the font dialog chose; the pixel height is its size at 96 dpi.
CoverFont FromQFont(const QFont& font);
// The font dialog's point size in tenths of a point.
int PointSizeOf(const QFont& font);

// Where and how big the cover is drawn.
struct CoverTarget {
    CoverRect rect;
    double scale = 1.0;
    int dpiY = layout::cover::kPreviewDpi;
};

// Lays every item out for `device`: the line rectangles and the bounds.
std::vector<layout::cover::ItemPlacement> LayOutItems(const std::vector<CoverItem>& items,
                                                      const CoverTarget& target, const QPaintDevice& device);

// Background (picture or colour), every item in order, and the edge. Drawing
// stays inside the target's rectangle. Returns the items' placements.
std::vector<layout::cover::ItemPlacement> PaintCover(QPainter& painter, const CoverTarget& target,
                                                     const CoverSettings& settings, const QImage& picture,
                                                     const std::vector<CoverItem>& items);

// The cover on one page of `device` (a QPrinter or QPdfWriter), 20 mm from
// the paper's corner at the device's resolution. False when
// the device cannot be drawn on (a PDF file that cannot be created).
bool PrintCoverPage(QPagedPaintDevice& device, const CoverSettings& settings, const QImage& picture,
                            const std::vector<CoverItem>& items);

// The printer's resolutions and its drawing origin on the paper.
layout::cover::PrinterMetrics MetricsOf(const QPagedPaintDevice& device);

}  // namespace velomar::ui::cover
