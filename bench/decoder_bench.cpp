// Decoding speed of the MPEG audio decoder on a conformance stream of
// tests/data/mpeg. Compare with a peer decoder
// on the same file, e.g. `time mpg123 -q -t FILE`.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/mpeg/MpegHeader.h"
#include "audio/decoder/MpegDecoder.h"

namespace {

using velomar::audio::MpegDecoder;
using velomar::audio::mpeg::MpegHeader;

// Holds a whole file in memory, with the offset of each complete frame. The first frame's header
// and length are kept so the decoder can be set up.
struct Stream {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> frameOffsets;
    MpegHeader firstHeader{};
    int firstLength = 0;
};

Stream LoadStream(const std::filesystem::path& file)
{
    Stream stream;
    std::ifstream in(file, std::ios::binary);
    stream.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::size_t offset = 0;
    // Needs at least four bytes left to read a header.
    while (offset + 4 <= stream.bytes.size()) {
        MpegHeader header{};
        const int length =
            velomar::audio::mpeg::ParseFrameHeader(&stream.bytes[offset], stream.bytes.size() - offset, header);
        // Where no header parses, the scan moves on one byte and tries again. Junk between frames
        // is skipped this way.
        if (length <= 0) {
            ++offset;
            continue;
        }
        // The frame's full size is the parsed length plus its padding bytes. The offset advances
        // by this size.
        const auto full = static_cast<std::size_t>(length + velomar::audio::mpeg::PaddingBytes(header));
        // A frame that runs past the end of the file stops the scan, so only complete frames are
        // listed.
        if (offset + full > stream.bytes.size()) {
            break;
        }
        // Only the first frame found sets the header and length used to set up the decoder.
        if (stream.frameOffsets.empty()) {
            stream.firstHeader = header;
            stream.firstLength = length;
        }
        stream.frameOffsets.push_back(offset);
        offset += full;
    }
    return stream;
}

void DecodeStream(benchmark::State& state, const char* name)
{
    // The stream is looked up under tests/data/mpeg in the source tree. When the file is absent,
    // the benchmark is skipped instead of failing.
    const auto file = std::filesystem::path(VELOMAR_SOURCE_ROOT) / "tests" / "data" / "mpeg" / name;
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("test stream missing");
        return;
    }
    const Stream stream = LoadStream(file);
    MpegDecoder decoder;
    if (stream.frameOffsets.empty() || !decoder.Init(stream.firstHeader, stream.firstLength)) {
        state.SkipWithError("stream not decodable");
        return;
    }
    // The output buffer is sized from the decoder's outValues. It is reused for every frame.
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(decoder.GetInfo().outValues));
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Each pass sets up the decoder again from the first frame. Every pass then decodes the
        // file from the same starting state.
        decoder.Init(stream.firstHeader, stream.firstLength);
        for (const std::size_t offset : stream.frameOffsets) {
            const auto decoded =
                decoder.DecodeFrame(&stream.bytes[offset], stream.bytes.size() - offset, pcm.data());
            benchmark::DoNotOptimize(decoded);
            ++frames;
        }
        // Makes the writes into the output buffer count as used, so the decoding is not removed.
        benchmark::ClobberMemory();
    }
    // frames adds up across all passes. kIsRate divides it by the measured time, which gives
    // frames decoded per second.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames/file"] = static_cast<double>(stream.frameOffsets.size());
}

BENCHMARK_CAPTURE(DecodeStream, layer3_44khz_mono, "l3-he_44khz.bit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeStream, layer3_44khz_joint_stereo, "l3-nonstandard-sin1k0db_lame_vbrtag.bit")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeStream, layer3_mpeg2_22khz_mono, "M2L3_bitrate_22_all.bit")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeStream, layer2_stereo, "l2-fl10.bit")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
