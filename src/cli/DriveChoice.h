#pragma once
// The drive a command works on, as the command line chooses it:
//   --device N     drive N of the list "velomar-cli devices" prints
//   --image PATH   the image recorder alone. Burning: PATH names the image to
//                  write (PATH.bin, .cue, .cdt, .sub). Reading: PATH is an
//                  audio BIN/CUE image loaded into the recorder.
//   --media KIND   the disc in the image recorder: cdr80 (the default),
//                  cdr74, cdr71, cdrw (blank CD-RW) or cdrw-written
//   --drive-profile NAME  with --image: the real recorder's ways the image
//                  recorder takes on, a single behaviour or a whole drive
//                  (`devices --drive-profiles` lists them);
//                  ImageRecorderProfile otherwise
//   --read-back-fault LBA, --read-offset SAMPLES  with --image: the image
//                  recorder reads sector LBA back altered, or reads every
//                  sector SAMPLES late (early when negative), for testing
//                  what verifying finds
//   --read-fault FIRST-LAST:always|flaky  with --image, repeatable: the
//                  sectors FIRST to LAST read back damaged, differently on
//                  every read (always) or on every other read (flaky), for
//                  testing what secure reading finds
// Without --device or --image the settings choose: `recorder` among the
// writers for burning, `nCDReader` among all drives for reading.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/Disc.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::app {
struct Settings;
}

namespace velomar::cli {

inline constexpr const char* kDriveOptionsUsage =
    "[--device N | --image PATH [--drive-profile NAME]] [--media cdr80|cdr74|cdr71|cdrw|cdrw-written]";

struct DriveChoice {
    std::optional<int> device;
    std::optional<std::filesystem::path> image;
    std::optional<drive::emulated::DiscPreset> media;
    std::optional<drive::emulated::DriveProfile> profile;
    std::optional<std::int32_t> readBackFault;
    std::optional<int> readOffset;
    std::vector<drive::emulated::ReadFault> readFaults;
};

struct DriveArguments {
    DriveChoice choice;
    std::vector<std::string_view> rest;  // the other arguments, in their order
    std::string error;                   // what was not understood; empty when all was
};

// Takes the drive options out of a command's arguments.
DriveArguments TakeDriveArguments(std::span<const std::string_view> args);

// Burning addresses the writers and writes images; reading addresses every
// drive and reads images.
enum class DriveUse { Burn, Read };

struct OpenedDrive {
    // Enumerated, with the chosen drive selected; null when none could be.
    std::unique_ptr<drive::transport::ScsiTransport> transport;
    // The image recorder when it is the chosen drive.
    std::shared_ptr<drive::EmulatedDrive> imageRecorder;
    // Why no drive is open, in the program's words.
    std::string error;

    explicit operator bool() const { return transport != nullptr; }
    const drive::transport::DeviceRecord& Record() const { return *transport->SelectedRecord(); }
};

// Enumerates the drives and selects the chosen one.
OpenedDrive OpenDrive(const DriveChoice& choice, DriveUse use, const app::Settings& settings);

struct ListedDrives {
    std::unique_ptr<drive::transport::ScsiTransport> transport;      // addressing the list of all drives
    std::shared_ptr<drive::EmulatedDrive> imageRecorder;  // while the setting lists it
};

// Every drive found, the image recorder last while it is on.
ListedDrives ListDrives(const app::Settings& settings);

}  // namespace velomar::cli
