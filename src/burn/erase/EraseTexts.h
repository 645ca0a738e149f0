#pragma once
// The string-table numbers of the erase job's texts.
namespace velomar::burn::texts {

inline constexpr int kDiscInformationError = 157;  // "Error while getting disc information."
// BLANK refused, with the sense key, code and qualifier.
inline constexpr int kBlankRefused = 445;
// BLANK failed without sense.
inline constexpr int kBlankFailed = 446;
// Still busy after the time limit (%d: minutes).
inline constexpr int kEraseTimeLimit = 447;
inline constexpr int kNotBlankAfterErase = 448;
// The medium went away before the recorder was ready again.
inline constexpr int kEraseMediumGone = 449;

}  // namespace velomar::burn::texts
