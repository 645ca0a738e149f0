#pragma once
// Runs a command line and returns what it printed.
#include <string>

namespace velomar::drive::test {

std::string ToolOutput(const std::string& command);
bool ToolInstalled(const std::string& name);

}  // namespace velomar::drive::test
