// CD-Text items come from tags and file names: any text, any number of
// tracks. Whatever is added, the packs must stay within what a block can
// number, carry valid CRCs and consecutive sequence numbers, and the
// subchannel blocks must hold every pack equally often.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "disc/CdText.h"

namespace {

using namespace velomar::disc;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The input is a track count followed by items: track, block, pack type,
// length, then that many bytes of text (or byte data for types 0x87-0x89).
void AddItems(velomar::disc::CdText& text, std::span<const std::uint8_t> input)
{
    while (input.size() >= 4) {
        const int track = input[0] % 101;
        const int block = input[1] % 9;
        const auto packType = static_cast<std::uint8_t>(0x80 | (input[2] & 0x0F));
        const std::size_t length = std::min<std::size_t>(input[3], input.size() - 4);
        const auto payload = input.subspan(4, length);
        if (packType >= 0x87 && packType <= 0x89) {
            text.AddByteItem(block, packType, payload);
        } else {
            const velomar::disc::CdTextAdded added = text.AddItem(
                track, block, packType, {reinterpret_cast<const char*>(payload.data()), payload.size()});
            Require(added.added == added.diagnostic.empty());
        }
        input = input.subspan(4 + length);
    }
}

void CheckEncoding(const velomar::disc::CdTextEncoding& encoding)
{
    std::size_t inBlock = 0;
    int block = -1;
    for (const velomar::disc::CdTextPack& pack : encoding.packs) {
        Require(pack.CrcValid());
        if (pack.Block() != block) {
            block = pack.Block();
            inBlock = 0;
        }
        Require(pack.Sequence() == inBlock);
        ++inBlock;
        Require(inBlock <= velomar::disc::kMaxPacksPerBlock);
    }
    const std::size_t packs = encoding.packs.size();
    Require(encoding.blocks.size() * velomar::disc::kPacksPerSubchannelBlock % (packs == 0 ? 1 : packs) == 0);
    for (const velomar::disc::CdTextSubchannelBlock& subchannel : encoding.blocks) {
        for (const std::uint8_t symbol : subchannel) {
            Require(symbol < 64);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    velomar::disc::CdText text(data[0] % 101);
    if ((data[0] & 0x80) != 0) {
        text.SetLanguage(1, 0x08);
    }
    AddItems(text, std::span(data + 1, size - 1));
    CheckEncoding(text.Encode());
    return 0;
}
