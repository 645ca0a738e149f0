/*
 * Builds the SaoBurn fixture's drive, CD-Text packs and cue sheet, then sends a session-at-once
 * burn as a host would. Prepare sets the drive up and hands over the cue sheet. The lead-in
 * carrying the packs, the 150-sector pregap and the program area are then written in LBA order,
 * and SYNCHRONIZE CACHE closes the burn. BurnAll runs these steps in that order; tests that must
 * act between steps call them one by one.
 */
#include "BurnFixture.h"

namespace velomar::drive::test {

// Cue times run: lead-in, track 1 (INDEX 00 at 0, INDEX 01 at 150), track 2 (300, 450), lead-out
// at 650. With LBA = time − 150 the program spans LBA 0–499, which is kProgramSectors. The lead-in
// entry's 0x41 marks it as carrying the CD-Text.
SaoBurn::SaoBurn()
    : drive_(std::make_unique<EmulatedDrive>(Images())),
      packs_(EncodeCdText({"Album X", "One", "Two"}, {"Band", "Band", "Solo"})),
      cueSheet_(CueSheetBytes({
          {0x01, 0x00, 0, 0x41, 0},
          {0x01, 0x01, 0, 0x00, 0},
          {0x01, 0x01, 1, 0x00, 150},
          {0x01, 0x02, 0, 0x00, 300},
          {0x01, 0x02, 1, 0x00, 450},
          {0x01, 0xAA, 1, 0x01, 650},
      }))
{
}

void SaoBurn::Prepare(bool testWrite)
{
    ASSERT_TRUE(Send(*drive_, Cdb({0x00, 0, 0, 0, 0, 0})).Good());
    Bytes discInfo(34);
    ASSERT_TRUE(SendIn(*drive_, Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0}), discInfo).Good());
    // SET CD SPEED with the read speed field at 0xFFFF.
    ASSERT_TRUE(Send(*drive_, Cdb({0xBB, 0, 0xFF, 0xFF, 0x08, 0x4C, 0, 0, 0, 0, 0, 0})).Good());
    ASSERT_TRUE(SetWriteParameters(*drive_, 2, 0, testWrite));
    // SEND OPC INFORMATION with DoOpc is sent only for a real write, not for a simulation.
    if (!testWrite) {
        ASSERT_TRUE(Send(*drive_, Cdb({0x54, 0x01, 0, 0, 0, 0, 0, 0, 0, 0})).Good());
    }
    Bytes trackInfo(16);
    // READ TRACK INFORMATION for track 0xFF, the invisible track, is sent before the cue sheet
    // goes out.
    ASSERT_TRUE(SendIn(*drive_, Cdb({0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 16, 0}), trackInfo).Good());
    ASSERT_TRUE(SendOut(*drive_, SendCueSheet(cueSheet_.size()), cueSheet_).Good());
}

void SaoBurn::WriteLeadIn()
{
    // 11 484 lead-in sectors starting at kLeadInLba end at LBA −150, where WritePregap starts.
    const std::vector<Bytes> sectors = LeadInSectors(packs_, 11484);
    std::int32_t lba = kLeadInLba;
    // Batches of 266 sectors: 43 full writes cover 11 438 sectors and a last write carries the
    // remaining 46.
    for (std::size_t first = 0; first < sectors.size(); first += 266) {
        const std::size_t count = std::min<std::size_t>(266, sectors.size() - first);
        Bytes data;
        for (std::size_t i = first; i < first + count; ++i) {
            data.insert(data.end(), sectors[i].begin(), sectors[i].end());
        }
        ASSERT_TRUE(SendOut(*drive_, Write10(lba, static_cast<std::uint16_t>(count)), data).Good()) << lba;
        lba += static_cast<std::int32_t>(count);
    }
}

void SaoBurn::WritePregap()
{
    // Fifteen writes of ten 2352-byte sectors (23 520 bytes each) cover LBA −150 to −1.
    for (std::int32_t lba = -150; lba < 0; lba += 10) {
        ASSERT_TRUE(SendOut(*drive_, Write10(lba, 10), Bytes(23520)).Good()) << lba;
    }
}

void SaoBurn::WriteProgram(std::int32_t from, std::int32_t to)
{
    // Each write carries 25 sectors from PatternSector, so the default range 0–500 takes 20
    // writes.
    for (std::int32_t lba = from; lba < to; lba += 25) {
        Bytes data;
        for (std::int32_t sector = lba; sector < lba + 25; ++sector) {
            const Bytes bytes = PatternSector(sector);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        ASSERT_TRUE(SendOut(*drive_, Write10(lba, 25), data).Good()) << lba;
    }
}

void SaoBurn::BurnAll(bool testWrite)
{
    Prepare(testWrite);
    WriteLeadIn();
    WritePregap();
    WriteProgram();
    ASSERT_TRUE(Synchronize().Good());
}

transport::ScsiResult SaoBurn::Synchronize()
{
    return Send(*drive_, Cdb({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

std::vector<std::filesystem::path> SaoBurn::FilesEndingIn(const std::string& extension) const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overload makes a missing image folder yield an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(Images(), error)) {
        if (entry.path().string().ends_with(extension)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

}  // namespace velomar::drive::test
