#pragma once
// Builds test frames bit by bit, most significant bit first.
#include <cstdint>
#include <vector>

namespace velomar::test {

class BitWriter {
public:
    BitWriter& Put(std::uint32_t value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (used_ % 8 == 0) {
                bytes_.push_back(0);
            }
            if (((value >> bit) & 1u) != 0) {
                bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80u >> (used_ % 8)));
            }
            ++used_;
        }
        return *this;
    }

    // Pads with zero bytes up to `size` bytes.
    std::vector<std::uint8_t> Bytes(std::size_t size) const
    {
        std::vector<std::uint8_t> bytes = bytes_;
        bytes.resize(size, 0);
        return bytes;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

}  // namespace velomar::test
