#pragma once
// What a drive's sense data says, in words: the sense keys and the
// additional sense codes (ASC, ASCQ) of the SCSI primary and multimedia
// command sets, as drives return them for CD work. A failure that carries
// sense is reported as, for example,
// "Medium not present - tray open (02/3A/02)".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::transport {

struct AdditionalSenseText {
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    std::string_view text;
};

// The table, ordered by ASC and then ASCQ, each pair once.
std::span<const AdditionalSenseText> AdditionalSenseTable();

// "Not ready", "Medium error" ...; "Reserved sense key" for 0Fh.
std::string_view SenseKeyName(std::uint8_t key);

// The text of an ASC/ASCQ pair; empty when the table does not know it.
std::string_view AdditionalSenseDescription(std::uint8_t asc, std::uint8_t ascq);

// One line in words with the three codes in hex: the pair's text when it is
// known, else the sense key's name.
std::string SenseInWords(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);
std::string SenseInWords(const SenseData& sense);

}  // namespace velomar::drive::transport
