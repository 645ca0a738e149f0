/*
 * Builds the raw bytes a drive returns to READ TOC in MSF form and passes them through the
 * program's own parser, so tests get a Toc from a list of track start frames and a lead-out.
 * MsfTocReply writes the four-byte header and then one descriptor per track plus the lead-out
 * through PutMsfDescriptor; MsfToc parses that reply; Frames turns minutes, seconds and frames
 * into the frame counts the others take.
 */
#pragma once
// Tables of contents as a drive returns them to READ TOC in MSF form, parsed
// by the program's own reader.
#include <cstdint>
#include <optional>
#include <vector>

#include "drive/mmc/Toc.h"

namespace velomar::test {

struct TocTrack {
    int frames = 0;  // start in frames, lead-in included (00:02:00 is 150)
    bool data = false;
};

// Appends one 8-byte descriptor: reserved, ADR/control (0x14 for a data track, 0x10 for audio),
// track number, reserved, then the address as 0, M, S, F; 150 frames gives 0, 2, 0, since a minute
// is 4500 frames and a second 75.
inline void PutMsfDescriptor(std::vector<std::uint8_t>& bytes, int track, int frames, bool data)
{
    bytes.insert(bytes.end(),
                 {0, static_cast<std::uint8_t>(data ? 0x14 : 0x10), static_cast<std::uint8_t>(track), 0, 0,
                  static_cast<std::uint8_t>(frames / 4500), static_cast<std::uint8_t>(frames / 75 % 60),
                  static_cast<std::uint8_t>(frames % 75)});
}

inline std::vector<std::uint8_t> MsfTocReply(int firstTrack, const std::vector<TocTrack>& tracks, int leadOut)
{
    const int lastTrack = firstTrack + static_cast<int>(tracks.size()) - 1;
    // The length field counts the bytes after itself: the first and last track bytes plus 8 per
    // descriptor, lead-out included, so two tracks give 2 + 24 = 26.
    const std::size_t length = 2 + 8 * (tracks.size() + 1);
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
        static_cast<std::uint8_t>(firstTrack), static_cast<std::uint8_t>(lastTrack)};
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        PutMsfDescriptor(bytes, firstTrack + static_cast<int>(i), tracks[i].frames, tracks[i].data);
    }
    // The lead-out descriptor always comes last, numbered disc::kLeadOutTrack and marked as audio.
    PutMsfDescriptor(bytes, disc::kLeadOutTrack, leadOut, false);
    return bytes;
}

inline drive::mmc::Toc MsfToc(int firstTrack, const std::vector<TocTrack>& tracks, int leadOut)
{
    // value() throws if the parser rejects the reply, which ends the calling test with an error.
    return drive::mmc::ParseToc(MsfTocReply(firstTrack, tracks, leadOut), true).value();
}

inline int Frames(int minute, int second, int frame)
{
    // Frames(0, 2, 0) is 150, the value TocTrack uses for 00:02:00.
    return (minute * 60 + second) * 75 + frame;
}

}  // namespace velomar::test
