/*
 * Builds a modal grid of checkable swatch buttons from app::kPaletteColours, kCellsPerRow to a
 * row, and below them a full-width button that opens the desktop colour dialog. Either path stores
 * the colour in chosen_ and accepts. Closing any other way leaves chosen_ empty. current_ checks
 * the cell that matches exactly and seeds the colour dialog.
 */
#include "ui/options/ColourPalette.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

#include <iterator>

#include "app/OptionsValues.h"
#include "ui/Colours.h"
#include "ui/Localize.h"

namespace velomar::ui::options {
namespace {

constexpr int kCellsPerRow = 4;
constexpr int kCellSize = 22;

QIcon Swatch(const QColor& colour)
{
    // The icon is 6 pixels smaller than the 22 pixel cell, so 16 by 16, which leaves a margin
    // around the swatch.
    QPixmap pixmap(kCellSize - 6, kCellSize - 6);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}  // namespace

ColourPalette::ColourPalette(std::uint32_t current, QWidget* parent) : QDialog(parent), current_(current)
{
    setObjectName(ToQString(app::kColourWindowSection));
    setWindowTitle(QStringLiteral("Color"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    for (int index = 0; index < static_cast<int>(std::size(app::kPaletteColours)); ++index) {
        const auto colour = ColourFromColorRef(static_cast<std::uint32_t>(app::kPaletteColours[index]));
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("cell%1").arg(app::kFirstColourCell + index));
        cell->setIcon(Swatch(colour));
        cell->setFixedSize(kCellSize, kCellSize);
        cell->setAutoRaise(true);
        cell->setAccessibleName(colour.name());
        cell->setToolTip(
            QStringLiteral("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
        cell->setCheckable(true);
        // Only a cell whose value equals current exactly starts checked, so a custom colour leaves
        // none checked.
        cell->setChecked(static_cast<std::uint32_t>(app::kPaletteColours[index]) == current);
        // Cells fill row by row. For example, index 5 goes to row 1, column 1.
        grid->addWidget(cell, index / kCellsPerRow, index % kCellsPerRow);
        connect(cell, &QToolButton::clicked, this, [this, index] { ChooseCell(index); });
    }
    auto* other =
        new QPushButton(ToQString(app::BuiltinOptionsLabel(app::kOtherColourButton)), this);
    SetControlId(*other, app::kOtherColourButton);
    // Placed on row count / kCellsPerRow. With 20 colours that is row 5, the first row after the
    // cells, spanning all four columns.
    grid->addWidget(other, static_cast<int>(std::size(app::kPaletteColours)) / kCellsPerRow, 0, 1,
                    kCellsPerRow);
    connect(other, &QPushButton::clicked, this, [this] { ChooseOther(); });
    LocalizeWindow(*this, app::kColourWindowSection);
    LocalizeCaption(*this, app::kColourWindowSection, windowTitle());
}

void ColourPalette::ChooseCell(int index)
{
    chosen_ = static_cast<std::uint32_t>(app::kPaletteColours[index]);
    accept();
}

void ColourPalette::ChooseOther()
{
    const QColor colour = QColorDialog::getColor(ColourFromColorRef(current_), this);
    // An invalid colour means the desktop dialog was cancelled, so the palette stays open with
    // nothing chosen.
    if (colour.isValid()) {
        chosen_ = ColorRefFromColour(colour);
        accept();
    }
}

}  // namespace velomar::ui::options
