// The CUE reader on arbitrary text, the layout of what it accepts (every
// file taken as 1000 sectors long), and the CD-Text file reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "drive/emulated/CdTextPacks.h"
#include "drive/emulated/CueImage.h"
#include "drive/emulated/CueText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velomar::drive::emulated;
    const CueParse parse = ParseCueText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parse.sheet) {
        const std::vector<std::filesystem::path> files(parse.sheet->files.begin(), parse.sheet->files.end());
        const std::vector<std::uint64_t> sectors(files.size(), 1000);
        const DiscLoad load = LayOutCue(*parse.sheet, files, sectors);
        if (load.disc && load.disc->recording.tracks.empty()) {
            __builtin_trap();
        }
    }
    if (const auto packs = ParseCdTextFile(std::span(data, size))) {
        DecodeTitles(*packs);
    }
    return 0;
}
