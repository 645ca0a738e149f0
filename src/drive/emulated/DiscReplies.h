#pragma once
// What the drive answers about its disc: READ DISC INFORMATION, READ TRACK
// INFORMATION and READ TOC.
#include <cstdint>
#include <optional>
#include <vector>

#include "drive/emulated/Disc.h"
#include "drive/emulated/DriveProfile.h"

namespace velomar::drive::emulated {

// Byte 2 bits 0-3 of READ DISC INFORMATION: the state of the last session
// and of the disc.
std::uint8_t DiscStatus(const Disc& disc);

// `times`: what of a blank disc's ATIP times bytes 16-23 give. A lead-in
// start not told reads FFh; both not told read 00, as drives leave them.
std::vector<std::uint8_t> DiscInformation(const Disc& disc, DiscInfoTimes times);

// Address type 0 (LBA), 1 (track number, FFh the invisible track) or 2
// (session); nullopt for an address the disc does not have.
std::optional<std::vector<std::uint8_t>> TrackInformation(const Disc& disc, std::uint8_t addressType,
                                                          std::uint32_t address, std::int32_t nextWritable);

// Format 0 from `startTrack` on (AAh: only the lead-out); nullopt when the
// disc has no table of contents or no such track.
std::optional<std::vector<std::uint8_t>> TableOfContents(const Disc& disc, bool msf, std::uint8_t startTrack);
// Format 1: the first track of the last session.
std::optional<std::vector<std::uint8_t>> SessionInformation(const Disc& disc, bool msf);
// Format 4: the ATIP of a recordable disc, nullopt for a pressed one.
std::optional<std::vector<std::uint8_t>> Atip(const Disc& disc);
// Format 5: the CD-Text packs of the lead-in.
std::optional<std::vector<std::uint8_t>> CdTextOfLeadIn(const Disc& disc);

}  // namespace velomar::drive::emulated
