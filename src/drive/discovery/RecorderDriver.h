#pragma once
// The recorder driver of a choice: MmcDriver for "SCSI-3 MMC", RawDriver for
// the raw mode, each told whether the recorder is on the CD-Text list. The
// main window gives this to SetupRecorder as its DriverMaker.
#include <memory>

#include "drive/transport/ScsiTransport.h"
#include "drive/discovery/ChosenDriver.h"

namespace velomar::drive {
class BaseDriver;
}

namespace velomar::drive::discovery {

std::shared_ptr<BaseDriver> MakeRecorderDriver(const ChosenDriver& chosen, transport::ScsiTransport& transport);

}  // namespace velomar::drive::discovery
