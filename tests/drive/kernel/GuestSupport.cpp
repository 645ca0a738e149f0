/*
 * Lets the test program run itself inside a QEMU guest and bring velomar-cli with it. On the host,
 * RunSelfInGuest copies this executable and appends a payload: the stripped CLI and each library
 * it loads that this program does not, every entry stored as name, NUL, 8-byte little-endian size
 * and bytes. It then appends a 16-byte trailer holding the payload length and the magic, and
 * starts run-in-guest with --in-guest. In the guest, InGuest spots that flag, and GuestCli finds
 * the trailer at the end of its own executable and unpacks the entries into /tmp/velomar-cli once
 * per process.
 */
#include "GuestSupport.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::drive::guest {

namespace {

// Eight characters, so the trailer is 8 bytes of length plus these 8 bytes.
constexpr std::string_view kMagic = "VLMRCLI1";
constexpr std::size_t kTrailerLength = 16;  // payload length, then the magic

std::filesystem::path RunInGuestScript()
{
    return std::filesystem::path(VELOMAR_SOURCE_ROOT) / "scripts" / "run-in-guest";
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PutNumber(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        // Little-endian: the lowest byte goes first. 0x0102 becomes 02 01 00 00 00 00 00 00.
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

std::uint64_t NumberAt(const std::string& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    // Reads the bytes from the last to the first and shifts each one in, which inverts PutNumber.
    // 02 01 00 … 00 gives back 0x0102.
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The libraries `program` loads, by the paths the loader finds them at.
std::set<std::string> SharedLibraries(const std::filesystem::path& program)
{
    const auto listed = test::RunProgram("ldd " + test::ShellQuoted(program.string()));
    std::set<std::string> libraries;
    std::istringstream in(listed.output);
    for (std::string line; std::getline(in, line);) {
        // ldd lines look like "libx.so.1 => /path/libx.so.1 (0x…)". arrow + 3 is the leading '/',
        // and the path runs up to the next space. Lines with no "=> /", such as the vDSO or
        // unresolved libraries, are skipped.
        const auto arrow = line.find("=> /");
        if (arrow != std::string::npos) {
            const auto start = arrow + 3;
            libraries.insert(line.substr(start, line.find(' ', start) - start));
        }
    }
    return libraries;
}

void AppendFile(std::string& payload, const std::string& name, const std::string& bytes)
{
    payload += name;
    payload.push_back('\0');
    PutNumber(payload, bytes.size());
    payload += bytes;
}

// velomar-cli (stripped) and the libraries it needs beyond `self`'s, with the
// trailer that finds them; empty when velomar-cli has not been built (the
// guest's CLI tests then say that it did not come along).
std::string CliPayload(const std::filesystem::path& self, const std::filesystem::path& scratch)
{
    const std::filesystem::path cli = VELOMAR_CLI_PATH;
    if (!std::filesystem::exists(cli)) {
        return {};
    }
    const auto stripped = scratch / "velomar-cli";
    // If strip fails, the unstripped binary is copied instead, so a CLI is always carried along.
    if (test::RunProgram("strip -o " + test::ShellQuoted(stripped.string()) + " " +
                         test::ShellQuoted(cli.string()))
            .exitCode != 0) {
        std::filesystem::copy_file(cli, stripped);
    }
    std::string payload;
    AppendFile(payload, "velomar-cli", ReadAll(stripped));
    const auto own = SharedLibraries(self);
    for (const std::string& library : SharedLibraries(cli)) {
        // Libraries this program already loads are left out; only the CLI's extra ones are packed.
        if (!own.contains(library)) {
            AppendFile(payload, std::filesystem::path(library).filename().string(), ReadAll(library));
        }
    }
    // The length covers the entries only, not the trailer. GuestCli uses it to find where the
    // first entry starts.
    const std::uint64_t length = payload.size();
    PutNumber(payload, length);
    payload += kMagic;
    return payload;
}

}  // namespace

bool InGuest()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    // /proc/self/cmdline separates the arguments with NUL bytes. Any argument equal to --in-guest
    // marks the guest side.
    while (std::getline(file, argument, '\0')) {
        if (argument == "--in-guest") {
            return true;
        }
    }
    return false;
}

bool QemuAvailable()
{
    // The !InGuest term keeps the guest copy from trying to start another guest.
    return std::filesystem::exists(RunInGuestScript()) &&
           std::system("command -v qemu-system-x86_64 >/dev/null") == 0 && std::filesystem::exists("/boot") &&
           !InGuest();
}

int RunSelfInGuest(const std::string& options, const std::string& filter)
{
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    test::TempFolder scratch;
    // The bundle keeps this program's file name, so the guest runs one file that holds both the
    // tests and the payload.
    const auto bundle = scratch / self.filename().string();
    test::WriteFile(bundle, ReadAll(self) + CliPayload(self, scratch.Path()));
    // owner_all includes execute permission, which a file written by WriteFile would otherwise
    // lack.
    std::filesystem::permissions(bundle, std::filesystem::perms::owner_all);
    const std::string command = RunInGuestScript().string() + " " + options + " --timeout 300 -- " +
                                test::ShellQuoted(bundle.string()) + " --in-guest --gtest_filter=" + filter;
    // Returns std::system's raw status, so only 0 means the guest's run succeeded.
    return std::system(command.c_str());
}

std::filesystem::path GuestCli()
{
    // The function-local static runs the unpacking only once per process. Every call then returns
    // the same path, or an empty one.
    static const std::filesystem::path unpacked = [] {
        const std::string bytes = ReadAll("/proc/self/exe");
        if (bytes.size() < kTrailerLength || bytes.substr(bytes.size() - kMagic.size()) != kMagic) {
            return std::filesystem::path();
        }
        const std::uint64_t length = NumberAt(bytes, bytes.size() - kTrailerLength);
        // Rejects a length that would place the payload start before the beginning of the file.
        if (length > bytes.size() - kTrailerLength) {
            return std::filesystem::path();
        }
        const std::filesystem::path folder = "/tmp/velomar-cli";
        std::filesystem::create_directories(folder);
        std::size_t at = bytes.size() - kTrailerLength - length;
        // Each entry takes the name, its NUL, 8 size bytes and the data. For name "a" and 3 data
        // bytes, `at` moves on by 1 + 1 + 8 + 3 = 13.
        while (at < bytes.size() - kTrailerLength) {
            const std::size_t nameEnd = bytes.find('\0', at);
            const std::string name = bytes.substr(at, nameEnd - at);
            const std::uint64_t size = NumberAt(bytes, nameEnd + 1);
            test::WriteFile(folder / name, bytes.substr(nameEnd + 9, size));
            // 0755 on every unpacked file makes the CLI executable and the libraries loadable.
            chmod((folder / name).c_str(), 0755);
            at = nameEnd + 9 + size;
        }
        return folder / "velomar-cli";
    }();
    return unpacked;
}

}  // namespace velomar::drive::guest
