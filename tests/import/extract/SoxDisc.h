#pragma once
// An audio disc for the import tests: two tracks made with sox (a 2-second
// sine, then a 1.2-second square wave: sectors 0-149 and 150-239) in one BIN
// with a hand-written CUE, loaded into the image recorder and reached
// through a transport as the import dialog reaches a reader. Sox also writes
// each track as a WAV file of its own: what an extracted track must equal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedDrive.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::import::test {

inline bool SoxInstalled()
{
    return velomar::test::RunProgram("command -v sox >/dev/null 2>&1").exitCode == 0;
}

class SoxDisc {
public:
    SoxDisc()
    {
        Sox("-n", "t1.raw", "synth 2 sine 440");
        Sox("-n", "t2.raw", "synth 1.2 square 660 vol 0.3");
        Sox(Raw("t1.raw"), "t1.wav", "");
        Sox(Raw("t2.raw"), "t2.wav", "");
        velomar::test::WriteFile(folder_ / "disc.bin", Track(1) + Track(2));
        velomar::test::WriteFile(folder_ / "disc.cue",
                                 "FILE \"disc.bin\" BINARY\n"
                                 "  TRACK 01 AUDIO\n"
                                 "    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n"
                                 "    INDEX 01 00:02:00\n");
        loadError_ = drive_->LoadImage(Cue());
        transport_->AddProvider(std::make_shared<drive::ImageRecorderProvider>(drive_));
    }

    // The audio of track 1 or 2 as sox made it.
    std::string Track(int number) const
    {
        return velomar::test::ReadFile(folder_ / ("t" + std::to_string(number) + ".raw"));
    }
    // The same as a WAV file written by sox.
    std::string SoxWav(int number) const
    {
        return velomar::test::ReadFile(folder_ / ("t" + std::to_string(number) + ".wav"));
    }
    std::filesystem::path Cue() const { return folder_ / "disc.cue"; }
    const std::string& LoadError() const { return loadError_; }

    drive::EmulatedDrive& Drive() { return *drive_; }
    std::shared_ptr<drive::EmulatedDrive> SharedDrive() { return drive_; }
    // Made for reading, device 0 selected.
    std::unique_ptr<drive::transport::ScsiTransport> TakeTransport() { return std::move(transport_); }
    drive::transport::ScsiTransport& Transport() { return *transport_; }

    static constexpr std::int32_t kTrack2Start = 150;
    static constexpr std::int32_t kLeadOut = 240;

private:
    std::string Raw(const std::string& name) const
    {
        return "-r 44100 -c 2 -b 16 -e signed-integer -t raw " +
               velomar::test::ShellQuoted((folder_ / name).string());
    }

    void Sox(const std::string& input, const std::string& output, const std::string& effects) const
    {
        const std::string outputType =
            output.ends_with(".raw") ? "-r 44100 -c 2 -b 16 -e signed-integer -t raw " : "";
        const auto result = velomar::test::RunProgram(
            "sox " + input + " " + outputType + velomar::test::ShellQuoted((folder_ / output).string()) +
                " " + effects,
            true);
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }

    velomar::test::TempFolder folder_;
    std::shared_ptr<drive::EmulatedDrive> drive_ = std::make_shared<drive::EmulatedDrive>(folder_ / "images");
    std::unique_ptr<drive::transport::ScsiTransport> transport_ =
        std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
    std::string loadError_;
};

}  // namespace velomar::import::test
