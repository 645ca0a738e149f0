/*
 * Builds the transports the program enumerates drives through. One is the kernel transport chosen
 * by the settings, with the image recorder added as a further provider when the setting is on. The
 * other holds only the image recorder. The recorder is a shared EmulatedDrive made from the
 * settings' folder and profile. IsImageRecorder later recognizes it by comparing a record's path
 * with the path an emulated device reports.
 */
#include "drive/discovery/DriveTransport.h"

#include "app/Settings.h"
#include "drive/TransportFactory.h"
#include "drive/emulated/DefaultImageFolder.h"
#include "drive/emulated/EmulatedScsiDevice.h"

namespace velomar::drive::discovery {

namespace {

// The recorder names itself; a throw-away instance tells the name without
// keeping a copy of it here.
std::string ImageRecorderPath()
{
    // Static: the throw-away device is made once, on the first call, and its path serves every
    // later IsImageRecorder.
    static const std::string path = EmulatedScsiDevice(nullptr).Path();
    return path;
}

}  // namespace

std::filesystem::path ImageFolderFrom(const app::Settings& settings)
{
    return settings.imageFolder.empty() ? DefaultImageFolder() : settings.imageFolder;
}

std::shared_ptr<EmulatedDrive> MakeImageRecorder(const app::Settings& settings, emulated::DiscPreset preset)
{
    auto recorder = std::make_shared<EmulatedDrive>(ImageFolderFrom(settings), preset);
    recorder->SetProfile(emulated::ProfileNamed(settings.imageRecorderProfile).value_or(emulated::DriveProfile::Strict));
    return recorder;
}

std::unique_ptr<ScsiTransport> MakeDriveTransport(const app::Settings& settings,
                                                  std::shared_ptr<EmulatedDrive> imageRecorder,
                                                  app::MessageBoxPresenter* presenter, SystemCalls& system)
{
    auto transport =
        MakeTransport(settings.useAspiManager, TransportOptionsFrom(settings), presenter, system);
    // A null recorder, or ImageRecorder set to 0, leaves the kernel transport on its own.
    if (imageRecorder && settings.imageRecorder != 0) {
        transport->AddProvider(std::make_shared<ImageRecorderProvider>(std::move(imageRecorder)));
    }
    return transport;
}

std::unique_ptr<ScsiTransport> MakeImageRecorderTransport(const app::Settings& settings,
                                                          std::shared_ptr<EmulatedDrive> imageRecorder)
{
    // No kernel drive source is given, so the only provider is the image recorder added below.
    auto transport = std::make_unique<ScsiTransport>(TransportOptionsFrom(settings), nullptr);
    transport->AddProvider(std::make_shared<ImageRecorderProvider>(std::move(imageRecorder)));
    return transport;
}

bool IsImageRecorder(const DeviceRecord& record)
{
    return record.path == ImageRecorderPath();
}

}  // namespace velomar::drive::discovery
