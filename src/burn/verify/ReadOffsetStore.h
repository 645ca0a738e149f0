#pragma once
// The read offset verifying found, kept per drive model in device.txt, in
// the section "Read offsets": one key per model ("VENDOR PRODUCT"), its
// value the offset in samples.
#include <filesystem>
#include <optional>
#include <string>

#include "drive/transport/ScsiTransport.h"

namespace velomar::burn::verify {

inline constexpr const char* kReadOffsetSection = "Read offsets";

// Vendor and product without their padding blanks, one blank between.
std::string DriveModel(const drive::transport::DeviceRecord& record);

// False when the file could not be written.
bool StoreReadOffset(const std::filesystem::path& deviceFile, const std::string& model, int samples);
std::optional<int> StoredReadOffset(const std::filesystem::path& deviceFile, const std::string& model);

}  // namespace velomar::burn::verify
