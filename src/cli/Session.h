#pragma once
// What every command that does real work starts with: the folders, the
// system language recorded, the user's language chosen, the settings loaded.
#include "app/Settings.h"
#include "platform/AppPaths.h"

namespace velomar::cli {

struct Session {
    platform::AppPaths paths;
    app::Settings settings;
};

Session StartSession();

}  // namespace velomar::cli
