#pragma once
// A burn session run on a terminal: the workers' messages handed to the
// session, the progress line kept up to date, Ctrl-C taken as Cancel, and
// the outcome printed in the program's words.
#include "burn/session/BurnLog.h"
#include "burn/session/BurnSession.h"
#include "burn/session/EjectRetry.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::cli {

struct TerminalBurnParts {
    burn::BurnSession& session;
    // Where the workers post, their log lines included.
    platform::QueueTarget& window;
    burn::BurnLog& log;
    burn::EjectRetry& eject;
    platform::Event& programStop;
};

// Runs a session whose burn has begun until it ends and the disc is out.
// Returns the exit code: success 0, failure or cancel 1.
int RunBurnOnTerminal(const TerminalBurnParts& parts);

}  // namespace velomar::cli
