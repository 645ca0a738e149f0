#pragma once
// Which recorder driver the writer mode asks for: "SCSI-3 MMC", "SCSI-3
// MMC(Raw Mode)", or for "Auto Detect" what the model lists say of the
// recorder; and whether the recorder may write CD-Text.
#include <optional>
#include <string>
#include <string_view>

#include "drive/MasteringFeature.h"
#include "drive/discovery/RecorderModels.h"

namespace velomar::drive::discovery {

// The `driver` setting: 0 Auto Detect, 1 SCSI-3 MMC, 2 SCSI-3 MMC(Raw Mode).
enum class WriterMode { AutoDetect = 0, Mmc = 1, Raw = 2 };

// A `driver` value outside 0..2 reads as Auto Detect.
int ValidDriverSetting(int driver);

struct ChosenDriver {
    DriverKind kind = DriverKind::Mmc;
    // On the CD-Text list, or the recorder reports CD-Text writing itself.
    bool cdText = false;

    bool operator==(const ChosenDriver&) const = default;
};

// `feature`: what the recorder's feature list says of its writing, when it
// has one. R-W subchannels (CD-Text) count as being on the CD-Text list. A
// model on the raw-mode list, or one that reports raw but no session-at-once
// writing, gets the raw driver under Auto Detect.
ChosenDriver ChooseDriver(int driverSetting, std::string_view product, const RecorderModels& models,
                          const std::optional<MasteringFeature>& feature);

// "SCSI-3 MMC" or "SCSI-3 MMC(Raw Mode)" in the user's language.
std::string WriterModeName(DriverKind kind);

}  // namespace velomar::drive::discovery
