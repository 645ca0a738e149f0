#pragma once
// The genre list of ID3 tags and the text form in which a genre is kept in
// the TCON frame: "(number)name", the number being the name's place in the
// list, or 12 ("Other") for a name the list does not hold.
#include <span>
#include <string>
#include <string_view>

namespace velomar::tags {

// Names 0 to 125; entry 126 is the empty text that ends the list.
inline constexpr int kGenreCount = 126;
inline constexpr int kOtherGenre = 12;

// The names in list order, without the empty end entry.
std::span<const std::string_view> GenreNames();

// The entry of `number` (0 to 126; 126 is empty); "" for any other number.
std::string_view GenreName(int number);

// The first entry equal to `name` (compared exactly, case included);
// kOtherGenre for a name that is not in the list.
int GenreNumber(std::string_view name);

// What the Genre field shows for a TCON text:
// - a text that does not start with a number in parentheses, unchanged;
// - "(17)Rock", the name after the number;
// - "(17)", the list's name of the number, but nothing for 12 or a number
//   outside the list.
std::string GenreFieldText(std::string_view tconText);

// The TCON text for a non-empty Genre field: "(17)Rock", "(12)Chillout".
std::string GenreTconText(std::string_view fieldText);

}  // namespace velomar::tags
