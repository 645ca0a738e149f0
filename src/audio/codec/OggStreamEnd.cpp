#include "audio/codec/OggStreamEnd.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace velomar::audio::codec {

namespace {

// The largest Ogg page: a 27-byte header, 255 lacing values, 255 segments of
// 255 bytes. The last page starts within this many bytes of the end.
constexpr std::streamoff kLargestPage = 27 + 255 + 255 * 255;

class OggSync {
public:
    OggSync() { ogg_sync_init(&state_); }
    ~OggSync() { ogg_sync_clear(&state_); }
    OggSync(const OggSync&) = delete;
    OggSync& operator=(const OggSync&) = delete;
    ogg_sync_state* get() { return &state_; }

private:
    ogg_sync_state state_{};
};

}  // namespace

bool OggStreamEndsWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    const std::streamoff start = std::max<std::streamoff>(0, size - 2 * kLargestPage);
    std::vector<char> tail(static_cast<std::size_t>(size - start));
    in.seekg(start);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) {
        return false;
    }
    OggSync sync;
    char* buffer = ogg_sync_buffer(sync.get(), static_cast<long>(tail.size()));
    std::copy(tail.begin(), tail.end(), buffer);
    ogg_sync_wrote(sync.get(), static_cast<long>(tail.size()));
    // pageseek skips bytes until a page whose checksum holds; a page counts
    // only when it is whole. The last whole page must end the file.
    std::size_t consumed = 0;
    bool lastEndsStream = false;
    bool lastEndsFile = false;
    ogg_page page;
    while (consumed < tail.size()) {
        const long step = ogg_sync_pageseek(sync.get(), &page);
        if (step == 0) {
            break;  // the rest is a page cut short
        }
        consumed += static_cast<std::size_t>(step > 0 ? step : -step);
        if (step > 0) {
            lastEndsStream = ogg_page_eos(&page) != 0;
            lastEndsFile = consumed == tail.size();
        }
    }
    return lastEndsStream && lastEndsFile;
}

}  // namespace velomar::audio::codec
