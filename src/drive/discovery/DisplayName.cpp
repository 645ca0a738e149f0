/*
 * Builds the names a drive is shown under from its identification record: the padded vendor and
 * product with the address, or a trimmed short form.
 */
#include "drive/discovery/DisplayName.h"

#include "app/Texts.h"

namespace velomar::drive::discovery {

std::string DisplayName(const transport::DeviceRecord& record)
{
    return record.vendor + record.product +
           app::FormatText("(%d:%d:%d)", {std::int64_t{record.hostAdapter}, std::int64_t{record.target},
                                          std::int64_t{record.lun}});
}

std::string ShortName(const transport::DeviceRecord& record)
{
    const std::string vendor = WithoutTrailingBlanks(record.vendor);
    const std::string product = WithoutTrailingBlanks(record.product);
    // When either part is empty after trimming, the other is returned alone with no blank.
    return vendor.empty() || product.empty() ? vendor + product : vendor + " " + product;
}

std::string WithoutTrailingBlanks(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    // An empty or all-blank text has no non-blank, so it yields an empty string.
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

}  // namespace velomar::drive::discovery
