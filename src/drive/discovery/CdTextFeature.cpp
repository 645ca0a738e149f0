#include "drive/discovery/CdTextFeature.h"

#include "drive/mmc/MasteringFeature.h"

namespace velomar::drive::discovery {

bool ReportsCdTextWriting(transport::CommandChannel& channel)
{
    const std::optional<mmc::MasteringFeature> feature = mmc::ReadMasteringFeature(channel);
    return feature && feature->rwSubchannels;
}

}  // namespace velomar::drive::discovery
