#pragma once
// Decodes MPEG audio (Layers I, II and III of MPEG-1, MPEG-2 at low sample
// rates, and Layer III of MPEG 2.5) one frame at a time into 16-bit PCM.
// One decoder serves one stream; decoders share nothing but read-only
// tables, so each thread may run its own.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/mpeg/MpegHeader.h"

namespace velomar::audio {

struct MpegStreamInfo {
    std::int32_t channels = 0;    // 1 for single-channel mode, else 2
    std::int32_t outValues = 0;   // samples per frame and channel times channels
    std::int32_t sampleRate = 0;  // Hz
    std::int32_t frameBytes = 0;  // the frame length given to Init
};

struct DecodedFrame {
    int consumed = 0;  // bytes of the frame, padding included; 0 = not decodable
    int produced = 0;  // bytes of PCM written
};

class MpegDecoder {
public:
    MpegDecoder();
    ~MpegDecoder();
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    // Prepares for the stream whose first frame has `header` and length
    // `frameLength` (ParseFrameHeader's, without padding). False when the
    // stream cannot be decoded: layer 0, a reserved version or sample rate,
    // an invalid bit rate, MPEG 2.5 outside Layer III, or a Layer II bit
    // rate and mode for which no allocation table exists.
    bool Init(const mpeg::MpegHeader& header, int frameLength);

    // Whether Init would take the stream, without preparing anything: what
    // the probes ask before they count a stream's frames.
    static bool Accepts(const mpeg::MpegHeader& header, int frameLength);

    MpegStreamInfo GetInfo() const;

    // Decodes the frame at `frame`, of which `available` bytes may be read,
    // into outValues interleaved samples at `pcm`. Never reads past the
    // frame's own length. Refuses (consumed 0) a frame whose sync word does
    // not fit the stream, whose header is invalid, which is longer than
    // `available`, or which cannot hold its Layer III side information.
    DecodedFrame DecodeFrame(const std::uint8_t* frame, std::size_t available, std::int16_t* pcm);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velomar::audio
