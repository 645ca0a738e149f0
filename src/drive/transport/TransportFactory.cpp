/*
 * Maps the settings to transport options and builds the transport the ASPI setting names.
 */
#include "drive/transport/TransportFactory.h"

#include "app/Settings.h"
#include "drive/transport/GenericScsiTransport.h"
#include "drive/transport/PassThroughTransport.h"

namespace velomar::drive::transport {

TransportOptions TransportOptionsFrom(const app::Settings& settings)
{
    return TransportOptions{settings.retryTimes, ReaderTypeFromSetting(settings.cdRomType)};
}

std::unique_ptr<ScsiTransport> MakeTransport(int useAspiManager, TransportOptions options,
                                             app::MessageBoxPresenter* presenter, SystemCalls& system)
{
    // Only the value 1 gives the generic SCSI transport; 0 and every other value give
    // pass-through.
    if (useAspiManager == 1) {
        return std::make_unique<GenericScsiTransport>(options, presenter, system);
    }
    return std::make_unique<PassThroughTransport>(options, system);
}

}  // namespace velomar::drive::transport
