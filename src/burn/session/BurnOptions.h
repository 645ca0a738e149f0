#pragma once
// The burn dialog's options page: simulate or write, speed, normalize and
// CD-Text, taken from the settings when the dialog opens and stored back
// when the page is left and when a burn starts.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "burn/session/SpeedList.h"

namespace velomar::burn {

// "BurnSpeed" indexes this list; the last entry is the drive's maximum. A
// recorder that lists its own write speeds is offered those instead
// (SpeedList.h).
inline constexpr std::array<std::string_view, 6> kSpeedTexts{
    "1x  (150 kb/s)", "2x  (300 kb/s)", "4x  (600 kb/s)", "8x  (1200 kb/s)", "12x(1800 kb/s)", "Max. Speed"};
inline constexpr int kMaxSpeedIndex = 5;

// What the recorder can do with CD-Text.
struct CdTextAbility {
    bool recorderInCdTextList = false;  // the model list says it writes CD-Text
    bool forceCdText = false;           // "ForceCDText"
    bool rawDriver = false;             // the raw-mode driver writes no CD-Text
};

struct BurnChoices {
    bool simulate = false;
    bool normalize = false;
    int speedIndex = 0;  // "BurnSpeed"
    bool writeCdText = false;
    // Read the disc back after closing it; a simulation never does.
    bool verify = false;
    // A speed of the recorder's own list in kB/s ("BurnSpeedKb"); 0: the
    // multiple `speedIndex` stands for.
    int speedKb = 0;
};

class BurnOptionsPage {
public:
    // `recorderSpeeds`: the write speeds the recorder lists, in kB/s; none
    // offers the fixed ladder.
    BurnOptionsPage(const app::Settings& settings, CdTextAbility ability,
                    std::span<const std::uint16_t> recorderSpeeds = {});

    // What the page shows and the user changes.
    BurnChoices choices;

    // The speed list, and the entry of it the choices hold.
    const std::vector<SpeedChoice>& Speeds() const { return speeds_; }
    std::size_t SpeedEntry() const;
    void ChooseSpeed(std::size_t entry);

    bool CdTextEnabled() const { return cdTextEnabled_; }
    // Why the CD-Text box is off although the recorder could write it;
    // empty otherwise.
    const std::string& CdTextNote() const { return cdTextNote_; }

    // Leaving the page: "bSimulate", and the CD-Text box into the working
    // "bWriteCDText" when it is enabled, else 0.
    void Leave(app::Settings& settings) const;
    // A burn starts: "bNormalize", "bSimulate", "BurnSpeed" and
    // "BurnSpeedKb" as chosen.
    void StoreForBurn(app::Settings& settings) const;

    // The CD-Text choice that reaches the driver.
    bool WritesCdText() const { return cdTextEnabled_ && choices.writeCdText; }

private:
    std::vector<SpeedChoice> speeds_;
    bool cdTextEnabled_ = false;
    std::string cdTextNote_;
};

}  // namespace velomar::burn
