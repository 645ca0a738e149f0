// A file written here must read the same in another INI reader: Python's
// configparser, set up for the same rules (no interpolation, '=' only, ';'
// comments, keys without case, matching quotes taken off).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Profile.h"
#include "support/TempFolder.h"

namespace velomar::platform {
namespace {

// The script prints one record per key: section, key and value joined by byte 0x1F and ended by a
// newline. configparser already lowercases keys, so only the section is lowered. Reading as
// utf-8-sig drops a byte order mark. Surrogateescape carries bytes that are not UTF-8 through
// unchanged on both read and write. raw=True returns values without interpolation.
constexpr const char* kReader = R"(import configparser, sys
parser = configparser.ConfigParser(interpolation=None, strict=False, delimiters=("=",),
                                   comment_prefixes=(";",), empty_lines_in_values=False,
                                   default_section="\x00none")
with open(sys.argv[1], encoding="utf-8-sig", errors="surrogateescape") as f:
    parser.read_file(f)
for section in parser.sections():
    for key, value in parser.items(section, raw=True):
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            value = value[1:-1]
        record = "\x1f".join((section.lower(), key, value)) + "\n"
        sys.stdout.buffer.write(record.encode("utf-8", "surrogateescape"))
)";

// What the shell returns when it cannot find the program.
constexpr int kCommandNotFound = 127;

struct CommandResult {
    std::string output;
    int status = -1;
};

// Runs the command through popen and collects all it prints. Status stays -1 if the pipe cannot be
// opened; otherwise it is pclose's wait status, read by the caller with WIFEXITED and WEXITSTATUS.
CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        result.output.append(buffer, got);
    }
    // release hands the FILE to this pclose call, so the unique_ptr's deleter does not close it a
    // second time.
    result.status = pclose(pipe.release());
    return result;
}

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Splits the script's output into a (section, key) to value map. Text after the last newline is
// ignored, and each record is taken to hold two separators.
Values ParseRecords(const std::string& output)
{
    Values values;
    std::size_t begin = 0;
    for (auto end = output.find('\n'); end != std::string::npos; end = output.find('\n', begin)) {
        const auto record = output.substr(begin, end - begin);
        const auto first = record.find('\x1f');
        const auto second = record.find('\x1f', first + 1);
        values[{record.substr(0, first), record.substr(first + 1, second - first - 1)}] =
            record.substr(second + 1);
        begin = end + 1;
    }
    return values;
}

// Lowers ASCII letters only; the section names in this test are plain ASCII, so this matches the
// script's lower().
std::string Lower(std::string text)
{
    for (auto& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

TEST(ProfileCrossCheck, ConfigparserReadsWhatWasWritten)
{
    const test::TempFolder folder;
    const auto file = folder / "Velomar.ini";
    test::WriteFile(file,
                    "\xEF\xBB\xBF; settings\r\n[Window]\r\nwidth = 800\r\n; note\r\nCustom=kept\r\n\r\n"
                    "[CDDB]\r\nServer=cddb.example.org\r\n");
    auto document = ProfileDocument::Load(file);
    document.SetInt("Window", "width", 1024);
    document.SetInt("Window", "Height", 600);
    document.Set("Misc", "Language", "/opt/velomar/Language/lang_eng.ini");
    document.Set("MISC", "AlbumTitle",
                 "Gr\xC3\xBC\xC3\x9F"
                 "e aus K\xC3\xB6ln");
    // Each value probes a reading rule. Spaces at the ends must survive. '%' and ';' would be
    // taken by interpolation or inline comments. The newline in Evil could start a new section. A
    // quoted value and an empty one follow.
    document.Set("MISC", "Padded", "  padded  ");
    document.Set("MISC", "Percent", "100% = done; really");
    document.Set("misc", "Evil", "a\n[Evil]\nx=1");
    document.Set("Misc", "Quoted", "\"q\"");
    document.Set("Misc", "Empty", "");
    document.SetInt("Player", "x", -20);
    ASSERT_TRUE(document.Save(file));

    const auto script = folder / "reader.py";
    test::WriteFile(script, kReader);
    const auto result = RunCommand("python3 '" + script.string() + "' '" + file.string() + "'");
    // Exit code 127 from the shell means python3 is missing; this is reported as a failure with a
    // hint, not as a skipped test.
    if (WIFEXITED(result.status) && WEXITSTATUS(result.status) == kCommandNotFound) {
        FAIL() << "python3 is not available (scripts/install-deps.sh installs it)";
    }
    ASSERT_EQ(result.status, 0) << result.output;
    const auto theirs = ParseRecords(result.output);

    const auto saved = ProfileDocument::Load(file);
    Values ours;
    for (const auto& section : saved.Sections()) {
        for (const auto& key : saved.Keys(section)) {
            // Reads every key back through ProfileDocument with a 4096-byte buffer, lowering
            // section and key so both maps use the same keys.
            ours[{Lower(section), Lower(key)}] = saved.String(section, key, "", 4096);
        }
    }
    EXPECT_EQ(theirs, ours);
    // Twelve keys: three in Window, one in CDDB, one in Player, and seven in Misc, whose three
    // spellings Misc, MISC and misc are one section.
    EXPECT_EQ(ours.size(), 12u);
    // The newline in Evil's value must not let another reader see a section Evil holding key x.
    EXPECT_EQ(theirs.count({"evil", "x"}), 0u);
    EXPECT_EQ((theirs.at({"misc", "padded"})), "  padded  ");
    EXPECT_EQ((theirs.at({"window", "width"})), "1024");
}

}  // namespace
}  // namespace velomar::platform
