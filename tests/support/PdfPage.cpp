/*
 * Renders a PDF's first page to an 8-bit grey bitmap with pdftoppm, parses the PGM it writes into
 * a temporary folder, and finds the outermost dark pixels of a row or column; PdfTitle reads the
 * title from pdfinfo's output.
 */
#include "support/PdfPage.h"

#include <sstream>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

// A binary PGM (P5) with 8-bit samples.
std::optional<GreyPage> ParsePgm(const std::string& bytes)
{
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    GreyPage page;
    in >> magic >> page.width >> page.height >> maximum;
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || maximum != 255) {
        return std::nullopt;
    }
    // Skips the one whitespace byte after the maximum; for "P5\n3 2\n255\n" the pixels start at
    // offset 11 and span 6 bytes.
    in.get();
    const auto size = static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height);
    const auto start = static_cast<std::size_t>(in.tellg());
    // A short file gives none; bytes after the last pixel are ignored.
    if (bytes.size() < start + size) {
        return std::nullopt;
    }
    page.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    return page;
}

template <typename Pixel>
std::optional<Span> DarkSpan(int length, int threshold, Pixel pixel)
{
    // Two scans, one from each end, so pixels between first and last are never looked at:
    // 255,10,255,20,255 under 128 gives 1 to 3.
    Span span{-1, -1};
    for (int at = 0; at < length; ++at) {
        if (pixel(at) < threshold) {
            span.first = at;
            break;
        }
    }
    if (span.first < 0) {
        return std::nullopt;
    }
    for (int at = length - 1; at >= 0; --at) {
        if (pixel(at) < threshold) {
            span.last = at;
            break;
        }
    }
    return span;
}

}  // namespace

std::optional<GreyPage> RenderPdfPage(const std::filesystem::path& pdf, int dpi, std::string& error)
{
    const TempFolder folder;
    const auto stem = folder / "page";
    // -singlefile renders only the first page and names the file page.pgm, with no page number.
    const auto result = RunProgram("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile " +
                                       ShellQuoted(pdf.string()) + " " + ShellQuoted(stem.string()),
                                   true);
    if (result.exitCode != 0) {
        error = "pdftoppm failed (" + std::to_string(result.exitCode) + "): " + result.output;
        return std::nullopt;
    }
    // The folder and the picture go when `folder` leaves scope, after the bytes are read.
    auto page = ParsePgm(ReadFile(folder / "page.pgm"));
    if (!page) {
        error = "pdftoppm wrote no 8-bit PGM";
    }
    return page;
}

std::optional<Span> DarkSpanOfRow(const GreyPage& page, int y, int threshold)
{
    return DarkSpan(page.width, threshold, [&page, y](int x) { return page.At(x, y); });
}

std::optional<Span> DarkSpanOfColumn(const GreyPage& page, int x, int threshold)
{
    return DarkSpan(page.height, threshold, [&page, x](int y) { return page.At(x, y); });
}

std::string PdfTitle(const std::filesystem::path& pdf)
{
    const auto result = RunProgram("pdfinfo " + ShellQuoted(pdf.string()));
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Title:")) {
            // Six is the length of "Title:"; a title line with nothing after it, or no title line
            // at all, gives an empty title.
            const auto start = line.find_first_not_of(' ', 6);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

}  // namespace velomar::test
