#pragma once
// "device.txt" in the program folder: the writers found and the current
// choice, for whoever helps the user with a recorder problem.
//   [Device 1] ... one section per writer: Vendor, Product, Revision
//   [Current]  Device = recorder + 1, Driver = driver + 1
//   [Version]  Misc = the program's version text (message 266)
// Sections the file holds for other purposes (the system language) are kept;
// sections of writers no longer found are dropped.
#include <filesystem>
#include <vector>

#include "drive/transport/ScsiTransport.h"

namespace velomar::drive::discovery {

enum class DeviceReportWrite {
    Written,
    ReadOnly,  // the user made the file read-only: it is kept as it is
    Failed,
};

DeviceReportWrite WriteDeviceReport(const std::filesystem::path& file,
                                    const std::vector<transport::DeviceRecord>& writers, int recorder, int driver);

}  // namespace velomar::drive::discovery
