#pragma once
// The transport the recorder and the import side use: the kernel's drives as
// UseASPIManager names them, then the image recorder while ImageRecorder is
// on, so that a machine without a CD writer can still burn to an image.
#include <filesystem>
#include <memory>

#include "drive/ScsiTransport.h"
#include "drive/SystemCalls.h"
#include "drive/emulated/Disc.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::app {
class MessageBoxPresenter;
struct Settings;
}  // namespace velomar::app

namespace velomar::drive::discovery {

// The folder finished images go to: ImageFolder, else the default folder.
std::filesystem::path ImageFolderFrom(const app::Settings& settings);

// An image recorder that writes into the settings' image folder, with the
// profile ImageRecorderProfile names (strict for a name it does not know).
std::shared_ptr<EmulatedDrive> MakeImageRecorder(
    const app::Settings& settings, emulated::DiscPreset preset = emulated::DiscPreset::BlankCdR80);

// The kernel's drives and, when `imageRecorder` is given and the setting
// ImageRecorder is on, that recorder after them. Not yet enumerated.
std::unique_ptr<ScsiTransport> MakeDriveTransport(const app::Settings& settings,
                                                  std::shared_ptr<EmulatedDrive> imageRecorder,
                                                  app::MessageBoxPresenter* presenter,
                                                  SystemCalls& system = LinuxSystemCalls());

// A transport that lists the image recorder alone.
std::unique_ptr<ScsiTransport> MakeImageRecorderTransport(const app::Settings& settings,
                                                          std::shared_ptr<EmulatedDrive> imageRecorder);

// Whether a record found by enumeration is the image recorder.
bool IsImageRecorder(const DeviceRecord& record);

}  // namespace velomar::drive::discovery
