#pragma once
// The generic SCSI devices /dev/sg* of type 5, addressed by host, target and
// LUN as the kernel gives them: the transport used where the ASPI manager
// was asked for (UseASPIManager 1).
#include <memory>

#include "app/TextIds.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::app {
class MessageBoxPresenter;
}

namespace velomar::drive::transport {

class GenericScsiDrives;

class GenericScsiTransport final : public ScsiTransport {
public:
    // `presenter` shows the start-up messages; it may be null (no messages).
    GenericScsiTransport(TransportOptions options, app::MessageBoxPresenter* presenter,
                         SystemCalls& system = LinuxSystemCalls());

    // Shows message 138 when no generic SCSI device can be opened at all,
    // 141 when CD-ROM devices exist and none answers, and 142 when the
    // writer list is asked for and holds no writer.
    bool Init(int index, bool useWriterList) override;
    ScsiStatus RequestSense(std::span<std::uint8_t, 16> buffer) override;

protected:
    bool KeepsUnprobedDevices() const override { return false; }

private:
    GenericScsiTransport(TransportOptions options, app::MessageBoxPresenter* presenter,
                         std::shared_ptr<GenericScsiDrives> drives);
    void Inform(app::TextId message) const;

    app::MessageBoxPresenter* presenter_;
    std::shared_ptr<GenericScsiDrives> drives_;
};

}  // namespace velomar::drive::transport
