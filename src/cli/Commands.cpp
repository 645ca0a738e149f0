/*
 * Dispatches a velomar-cli command line. Global options standing before the first non-option word
 * are parsed first, then the app paths are set. The named command is looked up in the table that
 * CommandRegistration objects fill during static initialisation, and its function runs on the
 * remaining arguments. When a drive-command trace is asked for, it is started before the command
 * runs and stopped after it returns. Usage problems go to stderr with the usage exit code.
 */
#include "cli/Commands.h"

#include "cli/CommandTable.h"
#include "drive/transport/CommandTrace.h"
#include "platform/AppPaths.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {
namespace {

struct GlobalOptions {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> trace;
    bool help = false;
    bool version = false;
};

std::map<std::string_view, Command>& CommandMap()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers find the map ready whatever order those files are initialised in.
    static std::map<std::string_view, Command> commands;
    return commands;
}

void PrintUsage(std::FILE* out)
{
    std::fputs(
        "Usage: velomar-cli [--home DIR] [--trace FILE] COMMAND [ARGS...]\n"
        "       velomar-cli --help | --version\n"
        "\n"
        "Options:\n"
        "  --home DIR   use DIR as the program folder (settings, device list)\n"
        "  --trace FILE write every command sent to a drive to FILE\n"
        "  --help       show this help\n"
        "  --version    show the version\n"
        "\n"
        "Commands:\n",
        out);
    // The map orders names by string_view comparison, so commands appear alphabetically rather
    // than in registration order.
    for (const auto& [name, command] : RegisteredCommands()) {
        std::fprintf(out, "  %-10s %s\n", std::string(name).c_str(), command.summary);
    }
    std::fputs(
        "\n"
        "Exit codes: 0 success, 1 failure, 2 usage error.\n",
        out);
}

}  // namespace

const std::map<std::string_view, Command>& RegisteredCommands()
{
    return CommandMap();
}

CommandRegistration::CommandRegistration(std::string_view name, const char* summary, CommandFunction run)
{
    // emplace leaves an existing entry in place, so when two registrations share a name the first
    // one to run is kept. The key views the caller's characters, which must outlive the map, as
    // string literals do.
    CommandMap().emplace(name, Command{summary, std::move(run)});
}

int UsageError(const std::string& what)
{
    std::fprintf(stderr, "velomar-cli: %s\n", what.c_str());
    std::fputs("Try 'velomar-cli --help'.\n", stderr);
    return kExitUsage;
}

int Run(std::span<const std::string_view> args)
{
    GlobalOptions options;
    std::size_t next = 0;
    // Only leading dash arguments are global options; the first other word is the command, and
    // everything after it, dashes included, belongs to that command.
    for (; next < args.size() && args[next].starts_with("-"); ++next) {
        const auto arg = args[next];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--home") {
            if (next + 1 >= args.size()) {
                return UsageError("--home needs a folder");
            }
            options.home = std::filesystem::path(args[++next]);
        } else if (arg == "--trace") {
            if (next + 1 >= args.size()) {
                return UsageError("--trace needs a file");
            }
            options.trace = std::filesystem::path(args[++next]);
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    // --help wins over --version when both are given, and neither one needs a command.
    if (options.help) {
        PrintUsage(stdout);
        return kExitSuccess;
    }
    if (options.version) {
        std::printf("velomar-cli %s\n", VELOMAR_VERSION);
        return kExitSuccess;
    }
    if (next >= args.size()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    platform::SetCurrentAppPaths(platform::ResolveAppPaths(options.home));

    const auto found = RegisteredCommands().find(args[next]);
    if (found == RegisteredCommands().end()) {
        return UsageError("unknown command '" + std::string(args[next]) + "'");
    }
    // The trace starts only once the command is known, so a mistyped command never creates the
    // trace file.
    if (options.trace) {
        if (const std::string problem = drive::transport::CommandTrace::Start(*options.trace); !problem.empty()) {
            std::fprintf(stderr, "velomar-cli: %s\n", problem.c_str());
            return kExitFailure;
        }
    }
    const int result = found->second.run(args.subspan(next + 1));
    drive::transport::CommandTrace::Stop();
    return result;
}

}  // namespace velomar::cli
