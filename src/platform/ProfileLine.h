#pragma once
// The small text rules of profile files: what one line holds, which bytes are
// blanks, how names compare, how values are quoted, cut and read as numbers.
#include <cstddef>
#include <string>
#include <string_view>

namespace velomar::platform::profile {

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;       // section name or key, without outer blanks
    std::string_view value;      // a key's value without outer blanks, quotes still on
    std::size_t valueStart = 0;  // where a replacement value starts: after '=' and its blanks
};

// line is one line without its line end.
ParsedLine ParseLine(std::string_view line);

bool IsBlank(char c);
std::string_view TrimBlanks(std::string_view text);
// CR, LF and NUL become blanks: written out, they would end the line.
std::string BlankLineBreaks(std::string_view text);
// A section or key as written: line breaks blanked, outer blanks removed.
std::string CleanName(std::string_view name);
// A section or key as compared: cleaned and in lower case (ASCII letters).
std::string FoldName(std::string_view name);

// A value in matching double or single quotes without them.
std::string_view Unquote(std::string_view value);
// The value as written so that it reads back as given: in double quotes when
// reading would otherwise drop its outer blanks or its quotes.
std::string EncodeValue(std::string_view value);

// The longest prefix of at most maxBytes bytes that does not end inside a
// UTF-8 character (bytes that are not UTF-8 are cut where they stand).
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

// Optional blanks, optional sign and the leading decimal digits; no digits
// read as 0, and numbers beyond the int range clamp to its ends.
int ReadLeadingInt(std::string_view text);

}  // namespace velomar::platform::profile
