#include "audio/pcm/PcmBlock.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace velomar::audio::pcm {
namespace {

using BlockStorage = std::unique_ptr<std::byte[]>;

// Enough for a producer and a writer passing blocks at the same pace; more
// would only hold memory after the burn.
constexpr std::size_t kKeptBlocks = 8;

class BlockRecycler {
public:
    BlockStorage Take()
    {
        const std::lock_guard lock(mutex_);
        if (kept_.empty()) {
            return nullptr;
        }
        BlockStorage storage = std::move(kept_.back());
        kept_.pop_back();
        return storage;
    }

    // Keeps the storage, or lets it go when enough are kept.
    void Give(BlockStorage storage)
    {
        const std::lock_guard lock(mutex_);
        if (kept_.size() < kKeptBlocks) {
            kept_.push_back(std::move(storage));
        }
    }

private:
    std::mutex mutex_;
    std::vector<BlockStorage> kept_;
};

BlockRecycler& Recycler()
{
    static BlockRecycler recycler;
    return recycler;
}

}  // namespace

void* PcmBlock::operator new(std::size_t size)
{
    BlockStorage storage = size == sizeof(PcmBlock) ? Recycler().Take() : nullptr;
    if (!storage) {
        storage = std::make_unique_for_overwrite<std::byte[]>(size);
    }
    return storage.release();
}

void PcmBlock::operator delete(void* block, std::size_t size)
{
    BlockStorage storage(static_cast<std::byte*>(block));
    if (storage && size == sizeof(PcmBlock)) {
        Recycler().Give(std::move(storage));
    }
}

std::unique_ptr<PcmBlock> MakeAudioBlock(PcmBlockType type)
{
    auto block = std::make_unique<PcmBlock>();
    block->type = type;
    return block;
}

std::unique_ptr<PcmBlock> MakeEndOfJobBlock()
{
    auto block = std::make_unique<PcmBlock>();
    block->type = PcmBlockType::EndOfJob;
    block->dataLength = 0;
    return block;
}

}  // namespace velomar::audio::pcm
