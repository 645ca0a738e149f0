/*
 * Implements the cover dialog's choosers with Qt's standard dialogs and TextPropertiesDialog, each
 * run modally. Every method returns nullopt, or false, when the user cancels, so callers change
 * nothing.
 */
#include "ui/cover/CoverDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>

#include "ui/FileDialogs.h"
#include "ui/ToQString.h"
#include "ui/cover/TextPropertiesDialog.h"

namespace velomar::ui::cover {

std::optional<std::string> QtCoverDialogs::EditText(QWidget* parent, const std::string& text)
{
    TextPropertiesDialog dialog(ToQString(text), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Text();
}

std::optional<ChosenFont> QtCoverDialogs::ChooseFont(QWidget* parent, const QFont& font, const QColor& colour)
{
    bool accepted = false;
    // Only scalable fonts are offered.
    const QFont chosen = QFontDialog::getFont(&accepted, font, parent, {}, QFontDialog::ScalableFonts);
    if (!accepted) {
        return std::nullopt;
    }
    // The colour dialog follows an accepted font; cancelling it keeps the old colour rather than
    // dropping the font choice.
    const QColor picked = QColorDialog::getColor(colour, parent);
    return ChosenFont{chosen, picked.isValid() ? picked : colour};
}

std::optional<QColor> QtCoverDialogs::ChooseColour(QWidget* parent, const QColor& start)
{
    const QColor picked = QColorDialog::getColor(start, parent);
    if (!picked.isValid()) {
        return std::nullopt;
    }
    return picked;
}

std::optional<std::filesystem::path> QtCoverDialogs::ChoosePicture(QWidget* parent,
                                                                   const std::filesystem::path& current,
                                                                   const QStringList& filters)
{
    // The dialog starts in the current picture's folder; the filters are joined with ";;" as
    // QFileDialog expects.
    const auto chosen = QFileDialog::getOpenFileName(parent, {}, ToDisplayName(current.parent_path()),
                                                     filters.join(QStringLiteral(";;")));
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return ToPath(chosen);
}

bool QtCoverDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // Page range limited to the cover's single page.
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // Printing to a file is allowed, which is why a failure message may name a file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velomar::ui::cover
