#pragma once
// The sub-commands of velomar-cli. Each lives in a file of its own and enters
// itself in the table with a CommandRegistration at namespace scope, so that a
// new command touches no shared file.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace velomar::cli {

using CommandFunction = std::function<int(std::span<const std::string_view>)>;

struct Command {
    const char* summary;
    CommandFunction run;
};

// Every registered command by name, in the order the help lists them.
const std::map<std::string_view, Command>& RegisteredCommands();

struct CommandRegistration {
    CommandRegistration(std::string_view name, const char* summary, CommandFunction run);
};

// Prints the complaint and the hint to --help; returns the usage exit code.
int UsageError(const std::string& what);

}  // namespace velomar::cli
