#include "cli/Session.h"

#include "app/Languages.h"
#include "app/SystemLanguage.h"

namespace velomar::cli {

Session StartSession()
{
    Session session;
    session.paths = platform::CurrentAppPaths();
    app::RecordSystemLanguage(session.paths);
    app::SelectStartupLanguage(session.paths);
    session.settings = app::LoadSettings(session.paths);
    return session;
}

}  // namespace velomar::cli
