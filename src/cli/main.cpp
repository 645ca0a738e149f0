// velomar-cli: the core driven from a terminal.
#include "cli/Commands.h"

#include <span>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return velomar::cli::Run(args);
}
