#include "ToolOutput.h"

#include <array>
#include <cstdio>
#include <memory>

namespace velomar::drive::test {

std::string ToolOutput(const std::string& command)
{
    struct Closer {
        void operator()(std::FILE* pipe) const { pclose(pipe); }
    };
    std::unique_ptr<std::FILE, Closer> pipe(popen(command.c_str(), "r"));
    std::string output;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    return output;
}

bool ToolInstalled(const std::string& name)
{
    return !ToolOutput("command -v " + name).empty();
}

}  // namespace velomar::drive::test
