/*
 * Runs the player engine over a CdLayout and writes what would go to the sound card into out.wav
 * in the rig's temp folder, then reads that file back. Add probes a file as the add worker does
 * and inserts each track its WM_ENTRY_READY messages carry; RunUntilIdle feeds the engine the
 * messages on the rig's queue until it stops playing. Output must come last, since it stops the
 * engine and finishes the file. The free helpers make the references: a WAV's samples, the CLI's
 * conversion, an MP3 from lame, and padding to a whole second.
 */
#include "PlayerRig.h"

#include <gtest/gtest.h>

#include "layout/ExactMeasurer.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/add/AddQueueProbeRequest.h"
#include "platform/MessageIds.h"
#include "player/WavFileOut.h"
#include "support/RunProgram.h"
#include "support/WavFile.h"

namespace velomar::test {

namespace {
// One watchdog value is given to the layout's measurer, the probes and the engine, so all three
// get the same watchdog.
constexpr std::uint32_t kWatchDog = 409600;
}

PlayerRig::PlayerRig() : layout(presenter, layout::MpegTrackMeasurer(kWatchDog))
{
    auto opened = player::OpenWavFileOut(folder / "out.wav");
    EXPECT_TRUE(opened.device) << opened.error;
    out = std::make_unique<platform::AudioOut>(std::move(opened.device), window);
    engine = std::make_unique<player::PlayerEngine>(rows, view, out.get(), window, kWatchDog);
}

PlayerRig::~PlayerRig()
{
    // The engine holds a raw pointer to out, so it goes first.
    engine.reset();
    out.reset();
}

std::uint64_t PlayerRig::Add(const std::filesystem::path& file)
{
    layout::add::AudioSourceProbes probes(kWatchDog);
    platform::QueueTarget mainWindow;
    int delivered = 0;
    std::string error;
    layout::add::AddRequest request;
    request.path = file;
    EXPECT_TRUE(layout::add::ProbeRequest(request, probes, mainWindow, delivered, error)) << error;
    while (auto received = mainWindow.TryNext()) {
        if (received->message.id == platform::WM_ENTRY_READY) {
            layout.InsertTrack(received->message.record.Take<layout::LayoutTrack>());
        }
    }
    // The last row is the newest inserted; when the file gives several tracks, it is the last of
    // them.
    return layout.RowKey(layout.RowCount() - 1);
}

void PlayerRig::RunUntilIdle()
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (engine->IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
        // Each wait lasts at most 100 ms, so IsPlaying is checked again even when no message
        // comes.
        if (auto received = window.Next(std::chrono::milliseconds(100))) {
            engine->HandleMessage(received->message);
        }
    }
    ASSERT_FALSE(engine->IsPlaying()) << "the play never ended";
}

std::vector<std::int16_t> PlayerRig::Output()
{
    engine->Stop();
    const std::string error = out->Finish();
    EXPECT_EQ(error, "");
    return WavSamples(folder / "out.wav");
}

std::vector<std::int16_t> NumberedSamples(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 32749) - 16374);
    }
    return samples;
}

std::vector<std::int16_t> WavSamples(const std::filesystem::path& file)
{
    std::error_code error;
    // On error file_size returns the largest uintmax_t, which the size test alone would let
    // through, hence the error check.
    if (std::filesystem::file_size(file, error) < 44 || error) {
        ADD_FAILURE() << file << " is no WAV file";
        return {};
    }
    return ReadWavSamples(file);
}

std::vector<std::int16_t> Converted(const TempFolder& folder, const std::filesystem::path& file)
{
    const auto output = folder / (file.stem().string() + "-converted.wav");
    const auto result =
        RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(folder.Path().string()) +
                       " convert " + ShellQuoted(file.string()) + " -o " + ShellQuoted(output.string()),
                   true);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return WavSamples(output);
}

std::filesystem::path Mp3Of(const std::filesystem::path& wav, bool mono)
{
    auto mp3 = wav;
    mp3.replace_extension(".mp3");
    const auto encoded = RunProgram(std::string("lame --quiet -b 128 ") + (mono ? "-m m " : "") +
                                        ShellQuoted(wav.string()) + " " + ShellQuoted(mp3.string()),
                                    true);
    EXPECT_EQ(encoded.exitCode, 0) << "lame is not installed (scripts/install-deps.sh installs it)";
    return mp3;
}

std::vector<std::int16_t> PaddedToSecond(std::vector<std::int16_t> samples)
{
    constexpr std::size_t kSecond = 2 * 44100;
    // Rounds the length up to a multiple of 88200 samples, one second of stereo: 100000 becomes
    // 176400, while an exact multiple or an empty vector stays as it is.
    samples.resize((samples.size() + kSecond - 1) / kSecond * kSecond, 0);
    return samples;
}

}  // namespace velomar::test
