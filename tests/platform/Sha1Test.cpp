// SHA-1 against the standard's examples and sha1sum.
#include "platform/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::platform {
namespace {

// Lowercase, two digits per byte, 40 characters for 20 bytes: the form sha1sum prints. The
// three-char buffer leaves room for snprintf's terminating NUL.
std::string Hex(const std::array<std::uint8_t, 20>& digest)
{
    std::string text;
    char pair[3];
    for (const std::uint8_t byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

TEST(Sha1, GivesTheStandardsDigestsAndSha1sumsForEveryPaddingCase)
{
    EXPECT_EQ(Hex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Hex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // Lengths either side of the block and padding limits, against sha1sum.
    velomar::test::TempFolder folder;
    // SHA-1 pads with one 0x80 byte and an 8-byte length into 64-byte blocks, so 55 bytes is the
    // longest message fitting one block, 56 needs two, and 119 and 120 are the same edge for two
    // blocks.
    for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += static_cast<char>('A' + i * 7 % 26);
        }
        const auto file = folder / "input";
        velomar::test::WriteFile(file, bytes);
        const auto sum = velomar::test::RunProgram("sha1sum " + velomar::test::ShellQuoted(file.string()));
        ASSERT_EQ(sum.exitCode, 0);
        // sha1sum prints the digest before the file name, so its first 40 characters are compared.
        EXPECT_EQ(Hex(Sha1(bytes)), sum.output.substr(0, 40)) << length;
    }
}

}  // namespace
}  // namespace velomar::platform
