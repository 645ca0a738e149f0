#pragma once
// The string-table numbers of the recorder drivers' texts.
namespace velomar::drive::texts {

inline constexpr int kSpeedError = 109;           // "Error while selecting CDRW-ROM speed. "
inline constexpr int kSessionInfoError = 110;     // "Error while get session info."
inline constexpr int kCueSheetBuildError = 111;   // "Create cue sheet error."
inline constexpr int kCueSheetError = 112;        // "Error while setting cue sheet."
inline constexpr int kLeadOutError = 113;         // "Error while writing lead-out"
inline constexpr int kLeadInError = 114;          // "Error while writing lead-in."
inline constexpr int kWriteError = 115;           // "Error while writing data to CDR. ..."
inline constexpr int kWriteParameterError = 116;  // "Error while setting writing parameter."
// The CD-Text did not fit the lead-in and every text was cut (a log line).
inline constexpr int kCdTextShortened = 442;
// SYNCHRONIZE CACHE refused: the disc was not closed.
inline constexpr int kCloseError = 443;
// The medium went away while the recorder was closing the disc.
inline constexpr int kMediumGone = 449;
// Log lines of what a burn works around: a write speed the recorder refused,
// Burn-Proof it does not report or refused, CD-Text without a lead-in start.
inline constexpr int kSpeedRaised = 453;
inline constexpr int kBurnProofNotReported = 454;
inline constexpr int kBurnProofRefused = 455;
inline constexpr int kCdTextWithoutLeadIn = 456;
// "maximum", the speed of SET CD SPEED's FFFFh, in the speed log line.
inline constexpr int kMaximumSpeedName = 457;
// The raw writing mode cannot begin without the disc's lead-in start.
inline constexpr int kRawWithoutLeadIn = 458;
// The end of a burn: an error the recorder reported after SYNCHRONIZE CACHE,
// a disc that does not finish closing or does not read complete, and a
// recorder that stayed busy and never took a WRITE (a log line).
inline constexpr int kErrorAfterWriting = 661;
inline constexpr int kDiscNotClosed = 662;
inline constexpr int kDiscNotComplete = 663;
inline constexpr int kDriveStayedBusy = 664;

// Log lines of the write parameters a recorder took: the CD-Text lead-in's
// data block type, and a raw data block type refused at the first WRITE.
inline constexpr int kCdTextFormTaken = 670;
inline constexpr int kRawTypeRefusedAtWrite = 671;
// A simulation the recorder cannot do: it does not offer test writing, or
// did not keep the test-write bit.
inline constexpr int kNoSimulation = 672;
inline constexpr int kTestWriteNotKept = 673;
// The write speed the recorder reports after SET CD SPEED (a log line).
inline constexpr int kSpeedReadBack = 674;

}  // namespace velomar::drive::texts
