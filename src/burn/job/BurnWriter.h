#pragma once
// The writer thread of a burn: fills the recorder driver from the job, runs
// its Prepare and Start steps, writes the audio blocks from the queue track
// by track, and runs Finish after the last one. It always says how it ended:
// WM_BURN_DONE, or WM_PRODUCER_ERROR, or nothing after the session's cancel.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/TextIds.h"
#include "audio/pcm/PcmBlock.h"
#include "burn/verify/DiscVerifier.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::burn {

class BurnJob;

// A track is written to this many sectors at least (4 seconds): recorders
// refuse shorter tracks.
inline constexpr std::int32_t kMinimumTrackSectors = 300;
inline constexpr std::int32_t kSectorsPerWrite = 25;

// The sectors a track of `pcmBytes` CD bytes takes on the disc: whole
// sectors, the last filled with silence, four seconds at least.
std::int32_t TrackSectors(std::int64_t pcmBytes);

class BurnWriter {
public:
    explicit BurnWriter(BurnJob& job);
    void Run();

private:
    void FillDriver();
    void LogLine(app::TextId message);
    void LogText(const std::string& text);
    // The queue loop after Start; returns when the job ended one way or another.
    void WriteData();
    std::string WriteFailureText();
    bool WriteAudio(const audio::pcm::PcmBlock& block);
    bool FillTrackWithSilence();
    bool WriteSilence(std::int32_t end);
    void KeepSentSectors(std::span<const std::uint8_t> sectors);
    bool WriteChunk(std::span<const std::uint8_t> sectors);
    void CountWrite();
    void Finish();
    // Reads the disc back and compares it; then succeeds, or fails with the
    // tracks that differ.
    void Verify();

    void Succeed();
    // A step or WRITE failed with `text`; a stop makes it a cancel or an
    // unexplained stop instead.
    void Fail(std::string text);
    void Stopped();
    void CloseDevice();

    BurnJob& job_;
    drive::DriverContext context_;
    // Each track's sectors in the stream, the silence before its audio and
    // the end of its audio (silence follows up to its sectors).
    std::vector<std::int32_t> trackSectors_;
    std::vector<std::int32_t> silenceBefore_;
    std::vector<std::int32_t> audioEnd_;
    std::size_t sentTrack_ = 0;
    std::size_t track_ = 0;
    std::int32_t writtenInTrack_ = 0;
    std::int32_t lba_ = 0;
    std::int64_t sectorsWritten_ = 0;
    std::int64_t progressDivisor_ = 1;
    std::uint64_t writes_ = 0;
    // Where each track began, the lead-out and the CRC-32 of every sector
    // sent, kept only when the burn is verified.
    verify::SentDisc sent_;
};

}  // namespace velomar::burn
