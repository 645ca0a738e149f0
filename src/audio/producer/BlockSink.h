#pragma once
// Where the blocks of CD audio go: the burn queue, the player's block list, or
// a file.
#include <cstdint>
#include <memory>

#include "audio/pcm/PcmBlock.h"

namespace velomar::audio {

class BlockSink {
public:
    virtual ~BlockSink() = default;
    // Takes the block, of whose bytes the first `audioBytes` are the track's
    // audio and the rest silence. False when the work is to stop; the block
    // is then dropped.
    virtual bool Deliver(std::unique_ptr<pcm::PcmBlock> block, std::uint32_t audioBytes) = 0;
};

}  // namespace velomar::audio
