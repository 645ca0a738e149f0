#pragma once
// The form-encoded CDDB commands sent as the body of the POST.
#include <optional>
#include <string>
#include <string_view>

#include "import/cddb/CddbDiscId.h"

namespace velomar::import::cddb {

inline constexpr std::string_view kClientText = "Velomar 1.20";

std::string BuildQueryBody(const CddbDiscId& disc, std::string_view email,
                           std::string_view client = kClientText);

// The read of the match whose line is given (category and disc id are its
// first two words). Empty when the line has fewer than two words.
std::optional<std::string> BuildReadBody(std::string_view matchLine, std::string_view email,
                                         std::string_view client = kClientText);

}  // namespace velomar::import::cddb
