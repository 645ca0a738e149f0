/*
 * Builds a drive's model key from its device record, and writes or reads a per-model integer in
 * the read-offset section of the device file through the platform profile calls. An empty model is
 * never stored, and a stored value that does not parse wholly as an int reads as absent.
 */
#include "burn/verify/ReadOffsetStore.h"

#include <charconv>

#include "drive/discovery/DisplayName.h"
#include "platform/Profile.h"

namespace velomar::burn::verify {

std::string DriveModel(const drive::transport::DeviceRecord& record)
{
    std::string model = drive::discovery::WithoutTrailingBlanks(record.vendor);
    const std::string product = drive::discovery::WithoutTrailingBlanks(record.product);
    // The blank goes in only when both parts are there, so a missing vendor or product leaves no
    // blank at either end of the key.
    if (!model.empty() && !product.empty()) {
        model += ' ';
    }
    return model + product;
}

bool StoreReadOffset(const std::filesystem::path& deviceFile, const std::string& model, int samples)
{
    // An empty model would give an empty key, so nothing is written and failure is reported.
    if (model.empty()) {
        return false;
    }
    return platform::WriteProfileInt(deviceFile, kReadOffsetSection, model, samples);
}

std::optional<int> StoredReadOffset(const std::filesystem::path& deviceFile, const std::string& model)
{
    const std::string value = platform::ReadProfileString(deviceFile, kReadOffsetSection, model, "");
    int samples = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), samples);
    // This rejects a missing key (read with the default ""), text from_chars cannot parse, and
    // trailing characters. For example, "48x" parses 48 but leaves "x" and so yields nullopt;
    // "-12" parses, but "+12" does not.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return samples;
}

}  // namespace velomar::burn::verify
