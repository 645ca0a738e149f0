/*
 * Runs generic SCSI over a GenericScsiDrives provider. At Init it turns the provider's counts into
 * the start-up message that fits. The provider is shared between the ScsiTransport base and
 * drives_, because only this class reads those counts.
 */
#include "drive/transport/GenericScsiTransport.h"

#include "app/MessageBox.h"
#include "drive/transport/KernelDrives.h"
#include "drive/mmc/MmcCommands.h"

namespace velomar::drive::transport {

GenericScsiTransport::GenericScsiTransport(TransportOptions options, app::MessageBoxPresenter* presenter,
                                           SystemCalls& system)
    : GenericScsiTransport(options, presenter, std::make_shared<GenericScsiDrives>(system))
{
}

GenericScsiTransport::GenericScsiTransport(TransportOptions options, app::MessageBoxPresenter* presenter,
                                           std::shared_ptr<GenericScsiDrives> drives)
    : ScsiTransport(options, drives), presenter_(presenter), drives_(std::move(drives))
{
}

// The checks run in this order, and each ends Init with false after showing its message. Only when
// all of them pass does SelectWithin pick the drive at index.
bool GenericScsiTransport::Init(int index, bool useWriterList)
{
    const std::size_t answered = Enumerate(useWriterList);
    if (drives_->NodesOpened() == 0 && AllDevices().empty()) {
        Inform(app::kTextNoGenericScsi);
        return false;
    }
    if (answered == 0 && AllDevices().empty() && drives_->CdRomsFound() > 0) {
        Inform(app::kTextNoCdRomList);
        return false;
    }
    if (useWriterList && Writers().empty()) {
        Inform(app::kTextNoWriterInMachine);
        return false;
    }
    return SelectWithin(index);
}

ScsiStatus GenericScsiTransport::RequestSense(std::span<std::uint8_t, 16> buffer)
{
    return drive::mmc::RequestSense(*this, buffer).status;
}

// Without a presenter the message is dropped, but Init still returns false.
void GenericScsiTransport::Inform(app::TextId message) const
{
    if (presenter_ != nullptr) {
        app::LangMessageBox(*presenter_, message, {app::MessageButtons::Ok, app::MessageIcon::Information});
    }
}

}  // namespace velomar::drive::transport
