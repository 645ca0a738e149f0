/*
 * Computes SHA-1 over a padded copy of the input. Sha1 builds the padded message, Compress folds
 * each 64-byte block into the five-word state, and the state is written out big-endian as the
 * 20-byte digest. The whole input is held in memory along with its padding.
 */
#include "platform/Sha1.h"

#include <bit>
#include <vector>

namespace velomar::platform {
namespace {

constexpr std::size_t kBlockBytes = 64;

std::uint32_t BigEndianWord(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

void Compress(std::array<std::uint32_t, 5>& state, const std::uint8_t* block)
{
    std::array<std::uint32_t, 80> words{};
    for (std::size_t t = 0; t < 16; ++t) {
        words[t] = BigEndianWord(block + 4 * t);
    }
    // Words 16 to 79 extend the block's sixteen words, each a one-bit rotate of four earlier words
    // XORed together.
    for (std::size_t t = 16; t < 80; ++t) {
        words[t] = std::rotl(words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16], 1);
    }
    auto [a, b, c, d, e] = state;
    // Eighty rounds in four groups of twenty, each group with its own mixing function and
    // constant; the state is added back only after all eighty.
    for (std::size_t t = 0; t < 80; ++t) {
        std::uint32_t mixed = 0;
        std::uint32_t constant = 0;
        if (t < 20) {
            mixed = (b & c) | (~b & d);
            constant = 0x5A827999u;
        } else if (t < 40) {
            mixed = b ^ c ^ d;
            constant = 0x6ED9EBA1u;
        } else if (t < 60) {
            mixed = (b & c) | (b & d) | (c & d);
            constant = 0x8F1BBCDCu;
        } else {
            mixed = b ^ c ^ d;
            constant = 0xCA62C1D6u;
        }
        const std::uint32_t next = std::rotl(a, 5) + mixed + e + constant + words[t];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

std::array<std::uint8_t, 20> Sha1(std::string_view bytes)
{
    std::vector<std::uint8_t> message(bytes.begin(), bytes.end());
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    message.push_back(0x80);
    // Padding is 0x80, then zeros until the length is 8 short of a block multiple, then the 64-bit
    // bit count, big-endian. Example: an empty input becomes one block (1 + 55 + 8 bytes), 55
    // bytes still fit one block, and 56 bytes need two.
    while (message.size() % kBlockBytes != kBlockBytes - 8) {
        message.push_back(0);
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
        message.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    std::array<std::uint32_t, 5> state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    for (std::size_t at = 0; at < message.size(); at += kBlockBytes) {
        Compress(state, message.data() + at);
    }
    std::array<std::uint8_t, 20> digest{};
    for (std::size_t word = 0; word < state.size(); ++word) {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            digest[word * 4 + byte] = static_cast<std::uint8_t>(state[word] >> (24 - 8 * byte));
        }
    }
    return digest;
}

}  // namespace velomar::platform
