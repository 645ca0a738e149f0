#pragma once
// What a recorder tells of its disc and its ways beyond the disc
// information: the ATIP times, the write speeds it has, and whether it
// simulates a burn when asked to.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/Msf.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::mmc {

struct AtipTimes {
    disc::Msf leadInStart;
    disc::Msf lastLeadOutStart;
};
// READ TOC/PMA/ATIP format 4: the lead-in start (bytes 8-10) and the last
// possible lead-out start (bytes 12-14). Nullopt when the drive reads no
// ATIP, or gives times that are none (zero, or a lead-in before its lead-out).
std::optional<AtipTimes> ReadAtipTimes(transport::CommandChannel& channel);

// Disc information bytes 17-19 or 21-23 as drives leave a time they do
// not tell: 00 00 00 or FF FF FF.
bool TimeUntold(const disc::Msf& time);

// The write speeds the drive lists, in kB/s, fastest first, each once: the
// descriptors of page 2Ah, else those of GET PERFORMANCE type 03h. Empty
// when it lists none.
std::vector<std::uint16_t> ReadWriteSpeeds(transport::CommandChannel& channel);

// "48x" for 8467 kB/s: the nearest multiple of 1x (176.4 kB/s).
std::string SpeedMultipleName(int kbPerSecond);

// The write speed the drive has selected, from page 2Ah (bytes 28-29, or
// 20-21 where the page is shorter).
std::optional<std::uint16_t> SelectedWriteSpeed(transport::CommandChannel& channel);

// Page 2Ah byte 3 bit 2, or the TestWrite bit of feature 002Eh: the drive
// says it simulates a burn.
bool ReportsTestWrite(transport::CommandChannel& channel);

// Page 05h read back: its test-write bit (byte 2 bit 4). Nullopt when the
// page cannot be read.
std::optional<bool> TestWriteSelected(transport::CommandChannel& channel);

// Clears the test-write bit of page 05h where it is set, so that the BLANK
// that follows is a real one: a simulation before leaves it set. False when
// the bit stays set.
bool ClearTestWrite(transport::CommandChannel& channel);

}  // namespace velomar::drive::mmc
