#pragma once
// A PDF page rendered by poppler's pdftoppm as a grey picture, and where a
// printed cover's edges fall on it. pdftoppm is a test peer
// (scripts/install-deps.sh installs poppler-utils).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velomar::test {

struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, 0 black to 255 white

    int At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The first page at `dpi` (pdftoppm -r DPI -gray); none with pdftoppm's
// complaint in `error` when it failed.
std::optional<GreyPage> RenderPdfPage(const std::filesystem::path& pdf, int dpi, std::string& error);

// The outermost dark pixels (below `threshold`) of one row or column,
// searched from both ends; none when the line holds none.
struct Span {
    int first = 0;
    int last = 0;
};
std::optional<Span> DarkSpanOfRow(const GreyPage& page, int y, int threshold);
std::optional<Span> DarkSpanOfColumn(const GreyPage& page, int x, int threshold);

// pdfinfo's "Title:" of the document.
std::string PdfTitle(const std::filesystem::path& pdf);

}  // namespace velomar::test
