/*
 * Reads the mastering feature once and answers true only when it was returned with rwSubchannels
 * set.
 */
#include "drive/discovery/CdTextFeature.h"

#include "drive/MasteringFeature.h"

namespace velomar::drive::discovery {

bool ReportsCdTextWriting(CommandChannel& channel)
{
    const std::optional<MasteringFeature> feature = ReadMasteringFeature(channel);
    return feature && feature->rwSubchannels;
}

}  // namespace velomar::drive::discovery
