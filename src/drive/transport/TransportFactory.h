#pragma once
// Making the recorder's or the import dialog's transport by the setting
// UseASPIManager: 0 gives the pass-through transport (SG_IO on /dev/sr*), 1
// the generic SCSI transport (/dev/sg*). Extra back-ends such as the image
// recorder are added by the caller with AddProvider.
#include <memory>

#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::app {
class MessageBoxPresenter;
struct Settings;
}  // namespace velomar::app

namespace velomar::drive::transport {

// RetryTimes and CDRomType as the transport takes them.
TransportOptions TransportOptionsFrom(const app::Settings& settings);

std::unique_ptr<ScsiTransport> MakeTransport(int useAspiManager, TransportOptions options,
                                             app::MessageBoxPresenter* presenter,
                                             SystemCalls& system = LinuxSystemCalls());

}  // namespace velomar::drive::transport
