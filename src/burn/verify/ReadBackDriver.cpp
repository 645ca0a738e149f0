/*
 * Each stage only reports whether the stop event is still clear, so a burn job runs every stage
 * and hands over every sector while nothing is written; once stop is set, the next stage fails.
 */
#include "burn/verify/ReadBackDriver.h"

#include "platform/Event.h"

namespace velomar::burn::verify {

bool ReadBackDriver::Prepare(const drive::DriverContext& context, std::string& /*errorText*/)
{
    return !context.stop.IsSet();
}

bool ReadBackDriver::Start(const drive::DriverContext& context, std::string& /*errorText*/)
{
    return !context.stop.IsSet();
}

bool ReadBackDriver::WriteBlocks(const drive::DriverContext& context, std::int32_t /*lba*/,
                                 std::span<const std::uint8_t> /*audio*/)
{
    // The LBA and audio are ignored: accepting the block is all the job needs to record its CRC
    // and move on.
    return !context.stop.IsSet();
}

bool ReadBackDriver::Finish(const drive::DriverContext& context, std::string& /*errorText*/)
{
    return !context.stop.IsSet();
}

}  // namespace velomar::burn::verify
