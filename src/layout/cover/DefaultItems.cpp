/*
 * Builds what the cover dialog starts with: four text blocks at fixed preview positions, default
 * settings whose picture lies under the data folder, and the blocks that Insert Text appends. The
 * track list block numbers the checked tracks' titles in list order.
 */
#include "layout/cover/DefaultItems.h"

namespace velomar::layout::cover {
namespace {

constexpr int kTitlePointSize = 160;
constexpr int kListPointSize = 90;
// Not constexpr: a std::string member is constant-initialised by GCC but
// refused by clang with libstdc++ 12.
const CoverFont kItemFont{"Verdana", 16};

CoverItem Item(int x, int y, std::string_view text, Rgb colour, int pointSize)
{
    // All other fields keep CoverItem's defaults: bounds stay empty until laid out, the line gap
    // is 4, and the block starts unhovered and unselected.
    CoverItem item;
    item.x = x;
    item.y = y;
    item.font = kItemFont;
    item.text = std::string(text);
    item.colour = colour;
    item.pointSize = pointSize;
    return item;
}

std::string TwoDigits(std::size_t number)
{
    auto digits = std::to_string(number);
    // Pads to at least two digits: 7 gives "07", while 123 stays "123".
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

std::vector<std::string> CheckedTitles(const CdLayout& layout)
{
    std::vector<std::string> titles;
    for (const auto* track : layout.CheckedTracks()) {
        // The titles are copied, so the list does not depend on the layout afterwards.
        titles.push_back(track->title);
    }
    return titles;
}

std::string TrackListText(const std::vector<std::string>& titles)
{
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        // Numbering starts at 1: title 0 gives "01  " followed by the title.
        lines.push_back(TwoDigits(index + 1) + "  " + titles[index]);
    }
    return JoinLines(lines);
}

std::vector<CoverItem> DefaultCoverItems(const std::vector<std::string>& checkedTitles)
{
    // With no checked tracks the list block's text is empty, which is one empty line.
    return {
        Item(180, 10, kAlbumTitleText, kGreen, kTitlePointSize),
        Item(180, 50, kAlbumArtistText, kYellow, kTitlePointSize),
        Item(40, 100, TrackListText(checkedTitles), kWhite, kListPointSize),
        Item(40, 420, kCreditText, kWhite, kListPointSize),
    };
}

CoverSettings DefaultCoverSettings(const std::filesystem::path& dataFolder)
{
    CoverSettings settings;
    settings.picturePath = dataFolder / "images" / "cover.jpg";
    return settings;
}

CoverItem InsertedItem(std::string text, const CoverFont& font)
{
    // The block is built with empty text and the given text is moved in afterwards; the given font
    // replaces the default one.
    auto item = Item(kInsertPosition.x, kInsertPosition.y, {}, kGreen, kInsertPointSize);
    item.text = std::move(text);
    item.font = font;
    return item;
}

}  // namespace velomar::layout::cover
