/*
 * Clamps the stored writer mode and combines it with the model lists and the recorder's own
 * feature report to pick the driver kind and the CD-Text flag. A forced mode overrides only the
 * kind, never the CD-Text flag.
 */
#include "drive/discovery/ChosenDriver.h"

#include "app/Texts.h"

namespace velomar::drive::discovery {

int ValidDriverSetting(int driver)
{
    // Example: 3 or -1 become 0 (Auto Detect); 1 stays 1.
    return driver < static_cast<int>(WriterMode::AutoDetect) || driver > static_cast<int>(WriterMode::Raw)
               ? static_cast<int>(WriterMode::AutoDetect)
               : driver;
}

ChosenDriver ChooseDriver(int driverSetting, std::string_view product, const RecorderModels& models,
                          const std::optional<mmc::MasteringFeature>& feature)
{
    const ModelMatch match = models.FindModel(product);
    // A recorder reporting raw writing without session-at-once gets Raw under Auto Detect,
    // whatever the model list says.
    const bool rawOnly = feature && feature->raw && !feature->sessionAtOnce;
    ChosenDriver chosen{rawOnly ? DriverKind::Raw : match.kind, match.cdText || (feature && feature->rwSubchannels)};
    switch (static_cast<WriterMode>(ValidDriverSetting(driverSetting))) {
        case WriterMode::Mmc:
            chosen.kind = DriverKind::Mmc;
            break;
        case WriterMode::Raw:
            chosen.kind = DriverKind::Raw;
            break;
        case WriterMode::AutoDetect:
            break;
    }
    return chosen;
}

std::string WriterModeName(DriverKind kind)
{
    return app::LangString(kind == DriverKind::Raw ? app::kTextRawMode : app::kTextMmcMode);
}

}  // namespace velomar::drive::discovery
