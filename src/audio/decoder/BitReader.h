#pragma once
// Reads a byte range most significant bit first. Bits beyond the range read
// as zero, so damaged lengths in a stream can never lead a read outside it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velomar::audio::decoder {

class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size, std::size_t startBit = 0)
        : data_(data), size_(size), position_(startBit)
    {
    }

    // The next `count` bits (0 to 25) as an unsigned number.
    std::uint32_t ReadBits(int count)
    {
        const std::uint32_t value = PeekBits(count);
        position_ += static_cast<std::size_t>(count);
        return value;
    }

    bool ReadBit() { return ReadBits(1) != 0; }

    // The next `count` bits (0 to 25) without consuming them.
    std::uint32_t PeekBits(int count) const
    {
        if (count == 0) {
            return 0;
        }
        const std::uint32_t window = LoadWindow(position_ / 8) << (position_ % 8);
        return window >> (32 - count);
    }

    // The next 64 bits, most significant first, of which at least the first
    // 56 are the stream's (the rest may be zeros): enough for the longest
    // pair of a granule, its code, linbits and signs, in one load.
    std::uint64_t PeekWindow() const
    {
        const std::size_t offset = position_ / 8;
        std::uint64_t window = 0;
        if (offset < size_ && size_ - offset >= 8) {
            std::memcpy(&window, data_ + offset, sizeof window);
            if constexpr (std::endian::native == std::endian::little) {
                window = __builtin_bswap64(window);
            }
        } else {
            for (std::size_t i = 0; i < 8; ++i) {
                const std::size_t at = offset + i;
                window = (window << 8) | (at < size_ ? data_[at] : 0u);
            }
        }
        return window << (position_ % 8);
    }

    void SkipBits(std::size_t count) { position_ += count; }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t bit) { position_ = bit; }

private:
    // Four bytes from `offset` as a big-endian number, zeros past the end.
    std::uint32_t LoadWindow(std::size_t offset) const
    {
        std::uint32_t window = 0;
        if (offset < size_ && size_ - offset >= 4) {
            std::memcpy(&window, data_ + offset, sizeof window);
            if constexpr (std::endian::native == std::endian::little) {
                window = __builtin_bswap32(window);
            }
            return window;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t at = offset + i;
            window = (window << 8) | (at < size_ ? data_[at] : 0u);
        }
        return window;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_;
};

}  // namespace velomar::audio::decoder
