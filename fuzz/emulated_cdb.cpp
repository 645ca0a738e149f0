// Arbitrary commands against the image recorder holding a blank CD-R. The
// input is a run of commands, each: CDB length (low 5 bits), the CDB, a
// direction byte, a two-byte data length, and for data out that many bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "drive/emulated/EmulatedDrive.h"

namespace {

// The folder is computed once per process and includes the process id. Each input removes it when
// its commands are done.
std::filesystem::path ImageFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velomar-fuzz-images-" + std::to_string(::getpid()));
    return folder;
}

// Reads the fuzz input front to back. Take returns fewer bytes once the input runs out, and Byte
// returns 0 when nothing is left.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Empty() const { return bytes_.empty(); }
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const auto taken = bytes_.first(std::min(count, bytes_.size()));
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }
    std::uint8_t Byte()
    {
        const auto taken = Take(1);
        return taken.empty() ? 0 : taken[0];
    }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velomar::drive::EmulatedDrive drive(ImageFolder());
    Input input(std::span(data, size));
    // At most 64 commands run per input.
    for (int commands = 0; commands < 64 && !input.Empty(); ++commands) {
        // The CDB length is 0 to 31 bytes and is shorter if the input runs out.
        const auto cdb = input.Take(input.Byte() & 0x1F);
        const std::uint8_t direction = input.Byte() % 3;
        // Two bytes form the length, multiplied by 4, so buffers range from 0 to 262 140 bytes.
        const std::size_t length = (std::size_t{input.Byte()} << 8 | input.Byte()) * 4;
        std::vector<std::uint8_t> buffer;
        // Direction 2 sends bytes taken from the input, which may be fewer than length. Direction
        // 1 gives a zeroed buffer of length bytes to read into. Direction 0 gives an empty buffer.
        if (direction == 2) {
            const auto sent = input.Take(length);
            buffer.assign(sent.begin(), sent.end());
        } else if (direction == 1) {
            buffer.resize(length);
        }
        const auto way = direction == 0   ? velomar::drive::transport::DataDirection::None
                         : direction == 1 ? velomar::drive::transport::DataDirection::In
                                          : velomar::drive::transport::DataDirection::Out;
        const auto result = drive.Execute(cdb, way, buffer);
        // Traps when a read reports more bytes transferred than its buffer holds.
        if (result.transferred > buffer.size() && way == velomar::drive::transport::DataDirection::In) {
            __builtin_trap();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(ImageFolder(), ignored);
    return 0;
}
