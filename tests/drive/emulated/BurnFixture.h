#pragma once
// A cue-sheet burn of two tracks (300 and 200 sectors, track 2 with a
// two-second INDEX 00) with CD-Text, driven command by command as a host
// drives a recorder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DriveCommands.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {

inline constexpr std::int32_t kProgramSectors = 500;
inline constexpr std::int32_t kLeadInLba = -11634;  // lead-in at 97:26:66

class SaoBurn : public ::testing::Test {
protected:
    SaoBurn();

    std::filesystem::path Images() const { return temp_ / "images"; }

    // TEST UNIT READY to SEND CUE SHEET, as the burn dialog and the driver send them.
    void Prepare(bool testWrite = false);
    void WriteLeadIn();
    void WritePregap();
    // Program sectors from `from` up to `to`, 25 at a time.
    void WriteProgram(std::int32_t from = 0, std::int32_t to = kProgramSectors);
    void BurnAll(bool testWrite = false);
    transport::ScsiResult Synchronize();

    // Files in the image folder whose names end in `extension`.
    std::vector<std::filesystem::path> FilesEndingIn(const std::string& extension) const;

    velomar::test::TempFolder temp_;
    std::unique_ptr<EmulatedDrive> drive_;
    std::vector<emulated::CdTextPack> packs_;
    Bytes cueSheet_;
};

}  // namespace velomar::drive::test
