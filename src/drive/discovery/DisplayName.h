#pragma once
// How a drive is named to the user: the recorder list shows vendor, product
// and address as the drive reports them; shorter texts drop the blanks that
// pad the identification fields.
#include <string>
#include <string_view>

#include "drive/transport/ScsiTransport.h"

namespace velomar::drive::discovery {

// Vendor + product + "(host:target:LUN)", the texts blank-padded as sent.
std::string DisplayName(const transport::DeviceRecord& record);

// Vendor and product without their padding, one blank between them.
std::string ShortName(const transport::DeviceRecord& record);

std::string WithoutTrailingBlanks(std::string_view text);

}  // namespace velomar::drive::discovery
