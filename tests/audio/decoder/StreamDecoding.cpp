/*
 * Decodes an MPEG stream held in memory, frame by frame, and scores PCM against a reference.
 * DecodeStream skips an ID3v2 tag and searches byte by byte for the first parsable header that is
 * not a Xing frame. It starts MpegDecoder from that header, then hands each later frame of the
 * same version, layer and sample rate to the decoder as an exact-size copy. ReadPcm and Compare
 * load a little-endian reference and report PSNR and the largest difference.
 */
#include "StreamDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamStart.h"
#include "audio/decoder/MpegDecoder.h"

namespace velomar::test {
namespace {

using audio::mpeg::MpegHeader;

// The size field has seven bits per byte, so bytes 6..9 of 00 00 02 01 give (2 << 7) | 1 = 257,
// plus the 10-byte header is 267. Flag 0x10 in byte 5 adds a 10-byte footer. The result is clamped
// to the buffer, and it is 0 without a 10-byte "ID3" start.
std::size_t Id3v2Size(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
        return 0;
    }
    const std::size_t body = (std::size_t{bytes[6]} << 21) | (std::size_t{bytes[7]} << 14) |
                             (std::size_t{bytes[8]} << 7) | std::size_t{bytes[9]};
    const std::size_t footer = (bytes[5] & 0x10) != 0 ? 10 : 0;
    return std::min(bytes.size(), 10 + body + footer);
}

// The frame length without padding at `offset`, or 0.
int FrameAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, MpegHeader& header)
{
    if (bytes.size() - offset < 4 || !audio::mpeg::IsHeaderCandidate(&bytes[offset])) {
        return 0;
    }
    // The parser sees at most kMaxHeaderScan bytes, and fewer near the end of the buffer.
    const std::size_t available = std::min(bytes.size() - offset, audio::mpeg::kMaxHeaderScan);
    return audio::mpeg::ParseFrameHeader(&bytes[offset], available, header);
}

// Bitrate, padding and channel fields may differ between frames that still count as one stream.
bool SameStream(const MpegHeader& first, const MpegHeader& other)
{
    return first.sync == other.sync && first.id == other.id && first.layer == other.layer &&
           first.sampleRateIndex == other.sampleRateIndex;
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A missing stream fails its test rather than passing on no data.
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

StreamDecode DecodeStream(const std::vector<std::uint8_t>& bytes)
{
    StreamDecode result;
    std::size_t offset = Id3v2Size(bytes);
    MpegHeader first{};
    int firstLength = 0;
    // firstLength keeps its value from the last offset tried. A Xing frame at the final offset
    // therefore leaves it positive after the loop runs out, and the offset test below catches that
    // case.
    for (; offset + 4 <= bytes.size(); ++offset) {
        firstLength = FrameAt(bytes, offset, first);
        if (firstLength > 0 && !audio::mpeg::IsXingFrame(&bytes[offset], bytes.size() - offset)) {
            break;
        }
    }
    if (firstLength <= 0 || offset + 4 > bytes.size()) {
        return result;
    }
    audio::MpegDecoder decoder;
    // On failure frames stays 0, which the robustness test requires of streams that do not start.
    result.initialized = decoder.Init(first, firstLength);
    if (!result.initialized) {
        return result;
    }
    const audio::MpegStreamInfo info = decoder.GetInfo();
    result.channels = info.channels;
    result.outValues = info.outValues;
    std::vector<std::int16_t> frame(static_cast<std::size_t>(info.outValues));
    std::vector<std::uint8_t> exactCopy;
    // offset still points at the first frame, so that frame is decoded too.
    while (offset + 4 <= bytes.size()) {
        MpegHeader header{};
        const int length = FrameAt(bytes, offset, header);
        // A non-header, or a frame of another stream, is passed over one byte at a time.
        if (length <= 0 || !SameStream(first, header)) {
            ++offset;
            continue;
        }
        const std::size_t fullLength = static_cast<std::size_t>(length + audio::mpeg::PaddingBytes(header));
        if (offset + fullLength > bytes.size()) {
            break;
        }
        // A copy of exactly the frame, so that a read past it is caught by
        // the address sanitizer.
        exactCopy.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                         bytes.begin() + static_cast<std::ptrdiff_t>(offset + fullLength));
        const audio::DecodedFrame decoded =
            decoder.DecodeFrame(exactCopy.data(), exactCopy.size(), frame.data());
        // Zero consumption means the decoder refused the frame; decoding stops and the earlier
        // output stands.
        if (decoded.consumed == 0) {
            break;
        }
        ++result.frames;
        // Free-format frames take the first frame's length, which a damaged
        // stream's later frames need not share.
        const auto consumed = static_cast<std::size_t>(decoded.consumed);
        // A 417-byte frame must consume exactly 417 bytes; only with bitrate index 0 may it
        // consume fewer.
        const bool wholeFrame =
            consumed == fullLength || (header.bitrateIndex == 0 && consumed <= fullLength);
        result.producedAsExpected =
            result.producedAsExpected && decoded.produced == info.outValues * 2 && wholeFrame;
        // Appends produced / 2 values, the same halving the check above makes through outValues *
        // 2.
        result.pcm.insert(result.pcm.end(), frame.begin(), frame.begin() + decoded.produced / 2);
        // Advancing by consumed rather than fullLength makes the search after a shorter
        // free-format frame start right behind it.
        offset += static_cast<std::size_t>(decoded.consumed);
    }
    return result;
}

std::vector<std::int16_t> ReadPcm(const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // An odd trailing byte is dropped. Bytes 34 12 become 0x1234, and FF FF becomes -1 through the
    // int16_t cast.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

Comparison Compare(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& reference)
{
    Comparison comparison;
    comparison.samples = std::min(decoded.size(), reference.size());
    double squares = 0.0;
    for (std::size_t i = 0; i < comparison.samples; ++i) {
        const int difference = decoded[i] - reference[i];
        squares += static_cast<double>(difference) * difference;
        comparison.maxDifference = std::max(comparison.maxDifference, std::abs(difference));
    }
    const double mean = comparison.samples > 0 ? squares / static_cast<double>(comparison.samples) : 0.0;
    // A mean squared difference of 1 gives 10 * log10(32767 * 32767), about 90.3 dB. Identical or
    // empty inputs give a mean of 0 and the fixed 200 dB.
    comparison.psnr = mean > 0.0 ? 10.0 * std::log10(32767.0 * 32767.0 / mean) : 200.0;
    return comparison;
}

}  // namespace velomar::test
