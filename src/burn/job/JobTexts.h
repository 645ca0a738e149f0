#pragma once
// The string-table numbers of the burn job's texts.
namespace velomar::burn::texts {

inline constexpr int kSimulationStarted = 309;    // "Simulation started"
inline constexpr int kBurnStarted = 310;          // "Burning audio cd started"
inline constexpr int kSimulationCompleted = 311;  // "Simulation completed successfully."
inline constexpr int kBurnCompleted = 312;        // "Burning audio CD completed successfully. "
inline constexpr int kWriteError = 115;           // "Error while writing data to CDR. ..."
// A layout of more tracks than a disc carries (%d: the layout's count).
inline constexpr int kTooManyTracks = 440;
inline constexpr int kNoTracks = 441;
// The job stopped and no thread said why.
inline constexpr int kStoppedUnexplained = 444;

}  // namespace velomar::burn::texts
