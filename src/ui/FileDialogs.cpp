/*
 * Wraps QFileDialog for the main window and turns the program's filter texts and paths into Qt's
 * forms. QtFilters reads the classic "Label|patterns|" pairs, and the vector form builds that same
 * text first. ToPath and ToDisplayName pass names as local 8-bit bytes in both directions. The
 * three dialog methods set the mode, filters and folder, run the dialog modally and return nothing
 * when it is cancelled.
 */
#include "ui/FileDialogs.h"

#include <QFile>
#include <QFileDialog>

#include "ui/ToQString.h"

#include <array>

namespace velomar::ui {

std::filesystem::path ToPath(const QString& name)
{
    // QFile::encodeName gives the name's bytes in the local file encoding, and the path keeps them
    // as they are.
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString ToDisplayName(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QStringList QtFilters(std::string_view classicFilter)
{
    const auto parts = ToQString(classicFilter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken two by two. A lone trailing part is dropped, and an empty label ends the
    // list, as the closing "||" does.
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        auto label = parts[index];
        auto patterns = parts[index + 1];
        if (label.isEmpty()) {
            break;
        }
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A label that already shows its patterns in brackets loses them, so that Qt's own bracket
        // is not doubled. For example, "Audio (*.mp3)" with "*.mp3;*.wav" becomes "Audio (*.mp3
        // *.wav)".
        const auto open = label.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && label.endsWith(QLatin1Char(')'))) {
            label = label.left(open).trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(label, patterns);
    }
    return filters;
}

QStringList QtFilters(const std::vector<layout::add::FileTypeFilter>& typeFilters)
{
    std::string classic;
    for (const auto& filter : typeFilters) {
        std::string patterns;
        for (const auto& pattern : filter.patterns) {
            patterns += (patterns.empty() ? "" : ";") + pattern;
        }
        classic += filter.description + "|" + patterns + "|";
    }
    // Every filter already ends in "|", so the extra "|" closes the text with "||" and gives the
    // empty label that stops the parse. An empty vector gives just "|" and so an empty list.
    return QtFilters(classic + "|");
}

void PrepareAddFilesDialog(QFileDialog& dialog, const std::filesystem::path& folder, const QStringList& filters)
{
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(filters);
    dialog.setDirectory(ToDisplayName(folder));
}

std::vector<std::filesystem::path> QtFileDialogs::ChooseFilesToAdd(QWidget* parent,
                                                                   const std::filesystem::path& folder,
                                                                   const QStringList& filters)
{
    QFileDialog dialog(parent);
    PrepareAddFilesDialog(dialog, folder, filters);
    std::vector<std::filesystem::path> chosen;
    if (dialog.exec() == QDialog::Accepted) {
        for (const auto& file : dialog.selectedFiles()) {
            chosen.push_back(ToPath(file));
        }
    }
    return chosen;
}

std::optional<std::filesystem::path> QtFileDialogs::ChoosePlaylistToOpen(QWidget* parent,
                                                                         const std::filesystem::path& folder,
                                                                         const QStringList& filters)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(ToDisplayName(folder));
    // A dialog that is accepted with nothing selected counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToPath(dialog.selectedFiles().front());
}

std::optional<ChosenSaveFile> QtFileDialogs::ChoosePlaylistToSave(QWidget* parent,
                                                                  const std::filesystem::path& folder,
                                                                  const QStringList& filters)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(ToDisplayName(folder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // The filters stand in the order of kPlaylistFilter: M3U, PLS, CUE.
    constexpr std::array kinds = {layout::playlist::PlaylistKind::M3u, layout::playlist::PlaylistKind::Pls,
                                  layout::playlist::PlaylistKind::Cue};
    // The kind comes from the chosen filter's position in filters. A filter that is not found, or
    // that lies beyond the third, falls back to M3U.
    const auto filterIndex = filters.indexOf(dialog.selectedNameFilter());
    const bool known = filterIndex >= 0 && filterIndex < static_cast<qsizetype>(kinds.size());
    return ChosenSaveFile{ToPath(dialog.selectedFiles().front()),
                          known ? kinds[static_cast<std::size_t>(filterIndex)] : layout::playlist::PlaylistKind::M3u};
}

}  // namespace velomar::ui
