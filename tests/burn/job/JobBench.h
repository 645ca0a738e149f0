#pragma once
// A burn job over the image recorder, with a producer of the test's own
// that delivers a chosen number of blocks per track, each sample telling
// its track, block and position, so that the finished image shows where
// every second of audio went.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/pcm/PcmBlock.h"
#include "burn/job/BurnJob.h"
#include "burn/job/BurnWriter.h"
#include "drive/recorder/BaseDriver.h"
#include "drive/recorder/MmcDriver.h"
#include "drive/recorder/RawDriver.h"
#include "drive/recorder/RecorderBench.h"
#include "platform/MessageIds.h"

namespace velomar::burn::test {

inline constexpr std::int64_t kSectorBytes = 2352;

struct ScriptedTrack {
    std::int64_t pcmBytes = 0;
    int blocks = 0;  // delivered by the producer, the last as LastOfTrack
};

inline std::int16_t SampleOf(std::size_t track, int block, std::size_t sample)
{
    return static_cast<std::int16_t>(static_cast<int>(track) * 4099 + block * 131 +
                                     static_cast<int>(sample % 997) + 1);
}

inline std::unique_ptr<audio::pcm::PcmBlock> ScriptedBlock(std::size_t track, int block, audio::pcm::PcmBlockType type)
{
    auto made = audio::pcm::MakeAudioBlock(type);
    for (std::size_t i = 0; i < made->samples.size(); ++i) {
        made->samples[i] = SampleOf(track, block, i);
    }
    return made;
}

// The program area the image must hold: each track's delivered audio up to
// its length, silence after it.
inline std::string ExpectedProgram(const std::vector<ScriptedTrack>& tracks)
{
    std::string program;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::size_t length = static_cast<std::size_t>(TrackSectors(tracks[t].pcmBytes)) * kSectorBytes;
        std::string track;
        for (int block = 0; block < tracks[t].blocks && track.size() < length; ++block) {
            for (std::size_t i = 0; i < audio::pcm::PcmBlock::kSamples; ++i) {
                const auto sample = static_cast<std::uint16_t>(SampleOf(t, block, i));
                track.push_back(static_cast<char>(sample & 0xFF));
                track.push_back(static_cast<char>(sample >> 8));
            }
        }
        track.resize(length, '\0');
        program += track;
    }
    return program;
}

class JobBench : public ::testing::Test {
protected:
    enum class Kind { Mmc, Raw };

    void MakeDriver(Kind kind)
    {
        if (kind == Kind::Mmc) {
            driver_ = std::make_unique<drive::MmcDriver>(*bench_.transport, true);
        } else {
            driver_ = std::make_unique<drive::RawDriver>(*bench_.transport, true);
        }
    }

    // A job over the scripted tracks whose producer delivers their blocks
    // and the end block, unless `endBlock` is false.
    void MakeJob(std::vector<ScriptedTrack> tracks, BurnOptions options = {}, bool endBlock = true,
                 Kind kind = Kind::Mmc)
    {
        MakeDriver(kind);
        script_ = tracks;
        std::vector<BurnTrack> burnTracks;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            BurnTrack track;
            track.title = "Title " + std::to_string(i + 1);
            track.performer = "Performer " + std::to_string(i + 1);
            track.path = "track" + std::to_string(i + 1) + ".wav";
            track.pcmBytes = tracks[i].pcmBytes;
            burnTracks.push_back(std::move(track));
        }
        AudioWorkers workers;
        workers.producer = [this, endBlock](BurnJob& job, platform::MessageTarget&) {
            const int result = Produce(job, endBlock);
            producerEnded_ = true;
            return result;
        };
        MakeJobWith(std::move(burnTracks), options, std::move(workers));
    }

    void MakeJobWith(std::vector<BurnTrack> tracks, BurnOptions options, AudioWorkers workers)
    {
        if (!driver_) {
            MakeDriver(Kind::Mmc);
        }
        job_ = std::make_unique<BurnJob>(std::move(tracks), AlbumTexts{"Album", "Band"}, *driver_, options,
                                         std::move(workers));
        job_->SetWindow(window_);
        job_->SetLog(&log_);
    }

    int Produce(BurnJob& job, bool endBlock)
    {
        for (std::size_t t = 0; t < script_.size(); ++t) {
            for (int block = 0; block < script_[t].blocks; ++block) {
                const auto type = block + 1 == script_[t].blocks ? audio::pcm::PcmBlockType::LastOfTrack
                                                                 : audio::pcm::PcmBlockType::Audio;
                if (!job.Queue().Append(ScriptedBlock(t, block, type))) {
                    return -1;
                }
            }
        }
        if (!endBlock) {
            job.StopEvent().Wait();
            return -1;
        }
        return job.Queue().Append(audio::pcm::MakeEndOfJobBlock()) ? 0 : -1;
    }

    // Starts the burn and waits until every thread of the job has ended.
    void BurnAndJoin()
    {
        ASSERT_TRUE(job_->StartBurn());
        job_->Join();
    }

    std::string ReadBin() const
    {
        const auto image = bench_.drive->LastImage();
        return image ? velomar::test::ReadFile(image->bin) : std::string();
    }

    velomar::test::RecorderBench bench_;
    std::unique_ptr<drive::BaseDriver> driver_;
    velomar::test::RecordingTarget window_;
    velomar::test::RecordingTarget log_;
    std::vector<ScriptedTrack> script_;
    std::atomic<bool> producerEnded_ = false;
    // Last: destroyed first, so its threads end before what they use.
    std::unique_ptr<BurnJob> job_;
};

}  // namespace velomar::burn::test
