#include "audio/pcm/PcmBlock.h"

namespace velomar::audio::pcm {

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
