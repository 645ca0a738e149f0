/*
 * Builds the Session every working command starts from: the app paths come first, since the
 * language steps and the settings loading all take them, and the trace the settings name is
 * started only if no trace is already running.
 */
#include "cli/Session.h"

#include "app/Languages.h"
#include "app/SystemLanguage.h"
#include "drive/transport/CommandTrace.h"

#include <cstdio>

namespace velomar::cli {

Session StartSession()
{
    Session session;
    session.paths = platform::CurrentAppPaths();
    app::RecordSystemLanguage(session.paths);
    app::SelectStartupLanguage(session.paths);
    session.settings = app::LoadSettings(session.paths);
    // The setting traces every run; --trace, given for this run, comes first.
    if (!session.settings.scsiTrace.empty() && !drive::transport::CommandTrace::Running()) {
        // A trace that fails to start is only reported on stderr, and the session is still
        // returned, so the command goes on untraced.
        if (const std::string problem = drive::transport::CommandTrace::Start(session.settings.scsiTrace);
            !problem.empty()) {
            std::fprintf(stderr, "velomar-cli: %s\n", problem.c_str());
        }
    }
    return session;
}

}  // namespace velomar::cli
