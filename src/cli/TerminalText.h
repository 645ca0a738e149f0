#pragma once
// Text from outside the program (CDDB answers, tags, file names, the lines
// of a CUE sheet) on its way to the terminal. A control character in it would
// be obeyed by the terminal: ESC starts sequences that retitle or clear it,
// move the cursor or rewrite what was printed, CR overwrites the line.
#include <string>
#include <string_view>

namespace velomar::cli {

// The text without C0 controls (but tab and line feed: a text of several
// lines keeps them), DEL and C1 controls (U+0080 to
// U+009F, and the bytes 0x80 to 0x9F where they are not part of a UTF-8
// character, which a terminal not in UTF-8 mode reads as C1). Everything
// else, invalid UTF-8 included, stays as it was.
std::string Printable(std::string_view text);

}  // namespace velomar::cli
