#pragma once
// The image recorder: an MMC CD recorder and reader inside the program. It
// answers the commands a strict drive answers, with the sense a drive gives
// for what it refuses; keeps a virtual disc (blank CD-R or CD-RW, or an
// audio disc loaded from a BIN/CUE image); and turns a finished burn into
// NAME.bin, NAME.cue, NAME.cdt (CD-Text) and NAME.sub (after a raw burn) in
// its image folder. Every command is logged, and tests can inject faults.
// One command runs at a time whatever thread sends it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drive/transport/CommandLog.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/emulated/BurnSession.h"
#include "drive/emulated/Disc.h"
#include "drive/emulated/DriveIdentity.h"
#include "drive/emulated/DriveProfile.h"
#include "drive/emulated/FaultPlan.h"
#include "drive/emulated/ImageFiles.h"
#include "drive/emulated/Sense.h"
#include "drive/emulated/WriteBuffer.h"
#include "drive/emulated/WriteClock.h"
#include "platform/Event.h"

namespace velomar::drive {

struct LoggedCommand {
    std::vector<std::uint8_t> cdb;
    transport::DataDirection direction = transport::DataDirection::None;
    std::size_t dataLength = 0;
    transport::ScsiStatus status = transport::ScsiStatus::Good;
    emulated::SenseCode sense;  // zero unless CHECK CONDITION
    emulated::FixedSense senseBytes{};
    std::size_t transferred = 0;
    std::vector<std::uint8_t> dataOut;  // parameter lists only, as the command log keeps them
};

// The entry as one record of the command log (drive/transport/CommandLog.h),
// the form a trace of a real drive takes; the recorder takes no time.
transport::CommandRecord CommandRecordOf(const LoggedCommand& command);

class EmulatedDrive {
public:
    explicit EmulatedDrive(
        std::filesystem::path imageFolder, emulated::DiscPreset preset = emulated::DiscPreset::BlankCdR80,
        std::unique_ptr<emulated::WriteClock> clock = std::make_unique<emulated::SteadyWriteClock>());
    ~EmulatedDrive();
    EmulatedDrive(const EmulatedDrive&) = delete;
    EmulatedDrive& operator=(const EmulatedDrive&) = delete;

    transport::ScsiResult Execute(const transport::ScsiCommand& command);
    // The same with one buffer: read into for In, sent from for Out.
    transport::ScsiResult Execute(std::span<const std::uint8_t> cdb, transport::DataDirection direction,
                       std::span<std::uint8_t> data);

    // The disc. A burn in progress is abandoned, its files removed.
    void InsertBlankDisc(emulated::DiscPreset preset);
    // Loads an audio disc from a CUE file and its BIN files; the error in
    // the program's words, empty on success (the disc is unchanged then).
    std::string LoadImage(const std::filesystem::path& cueFile, bool rewritable = false);
    // The medium vanishes as if pulled out: commands find no medium.
    void RemoveMedium();
    // What InsertBlankDisc would have to be given for the disc held now: a
    // blank disc of its kind, or a written CD-RW. Nullopt with no disc, a
    // written CD-R or a loaded image.
    std::optional<emulated::DiscPreset> HeldDisc() const;

    void SetImageFolder(std::filesystem::path folder);
    // NAME of the next finished image; empty takes the album title received
    // as CD-Text, else "Audio CD".
    void SetImageName(std::string name);
    std::optional<emulated::FinishedImage> LastImage() const;
    // Why the last burn could not be finished or begun, for the user.
    std::string LastProblem() const;
    // Why the last write failed when the fault was the host's (the image's
    // folder cannot be written, the disk is full); empty otherwise.
    std::string HostFault() const;

    // The commands since the log was cleared, oldest first; a drive that runs
    // for days keeps only the newest kLogLength.
    static constexpr std::size_t kLogLength = 1 << 17;
    std::vector<LoggedCommand> Log() const;
    void ClearLog();

    // Which real recorder's ways it takes on; strict until told. A profile
    // that reports medium changes starts with one, as a drive does that has
    // just been given its disc.
    void SetProfile(emulated::DriveProfile profile);
    emulated::DriveProfile Profile() const;
    // A drive of these traits in place of the profile's, for tests that need
    // one trait a profile does not give.
    void SetTraits(const emulated::DriveTraits& traits);

    // A BLANK with the immediate bit runs for this many TEST UNIT READYs,
    // each telling its progress.
    static constexpr unsigned kBlankingTests = 4;

    // Faults.
    void FailWrite(std::uint64_t writeNumber, emulated::SenseCode sense);
    void FailWriteAt(std::int32_t lba, emulated::SenseCode sense);
    void ReportLongWrite(unsigned commands);
    void ReportNotReady(unsigned testUnitReadies);
    // The next `ejects` ejects are refused (removal prevented).
    void RefuseEjects(unsigned ejects);
    // Reads of the disc return sector `lba` altered.
    void AlterOnReadBack(std::int32_t lba);
    // Reads deliver the disc's audio `samples` late (early when negative);
    // what lies outside the recorded area reads as silence.
    void SetReadOffset(int samples);
    // Reads of the sectors `first` to `last` come back damaged (FaultPlan.h).
    void AddReadFault(emulated::ReadFault fault);
    // Writes take as long as they would at this speed (kB/s); nullopt: at once.
    void SetThrottle(std::optional<unsigned> kilobytesPerSecond);
    // Ends every throttled wait now and from now on, until SetThrottle.
    void InterruptWaits();

private:
    transport::ScsiResult Dispatch(const transport::ScsiCommand& command);
    // What the drive answers before it runs a command: a deferred error, a
    // unit attention, or that it is still spinning up or writing. Nullopt:
    // the command runs.
    std::optional<emulated::FixedSense> Interjection(std::uint8_t opcode);
    // The disc was changed: a drive that reports it does so at the next command.
    void NoteMediumChange();
    std::optional<emulated::SenseCode> MediumProblem() const;

    // Commands, one per opcode.
    transport::ScsiResult TestUnitReady(const transport::ScsiCommand& command);
    transport::ScsiResult RequestSense(const transport::ScsiCommand& command);
    transport::ScsiResult Inquiry(const transport::ScsiCommand& command);
    transport::ScsiResult StartStopUnit(const transport::ScsiCommand& command);
    transport::ScsiResult PreventAllowRemoval(const transport::ScsiCommand& command);
    // `sectorBytes` 0: no data; `withPointers`: each sector followed by its
    // C2 error pointers.
    transport::ScsiResult ReadSectors(const transport::ScsiCommand& command, std::int32_t lba, std::uint32_t count,
                                      std::size_t sectorBytes, bool withPointers = false);
    // The recorded sectors from `lba` on as a read delivers them, faults
    // included; `pointers` (count * 294 bytes, or empty) gets a bit set for
    // each damaged byte.
    bool ReadRecorded(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                      std::span<std::uint8_t> pointers = {});
    // Damages the sectors of `raw` (the disc's from `firstLba` on) that a
    // read fault covers, marking each damaged byte in `damaged`.
    void DamageFaultySectors(std::int64_t firstLba, std::span<std::uint8_t> raw, std::span<std::uint8_t> damaged);
    transport::ScsiResult Read10(const transport::ScsiCommand& command);
    transport::ScsiResult ReadCd(const transport::ScsiCommand& command);
    transport::ScsiResult ReadCdda(const transport::ScsiCommand& command);
    transport::ScsiResult Write10(const transport::ScsiCommand& command);
    transport::ScsiResult SynchronizeCache(const transport::ScsiCommand& command);
    transport::ScsiResult ReadBufferCapacity(const transport::ScsiCommand& command);
    transport::ScsiResult ReadToc(const transport::ScsiCommand& command);
    transport::ScsiResult ReadSubChannel(const transport::ScsiCommand& command);
    transport::ScsiResult GetConfiguration(const transport::ScsiCommand& command);
    transport::ScsiResult ReadDiscInformation(const transport::ScsiCommand& command);
    transport::ScsiResult ReadTrackInformation(const transport::ScsiCommand& command);
    transport::ScsiResult SendOpcInformation(const transport::ScsiCommand& command);
    transport::ScsiResult ModeSelect(const transport::ScsiCommand& command);
    transport::ScsiResult ModeSense(const transport::ScsiCommand& command);
    transport::ScsiResult SendCueSheet(const transport::ScsiCommand& command);
    transport::ScsiResult Blank(const transport::ScsiCommand& command);
    transport::ScsiResult PlayAudio(const transport::ScsiCommand& command);
    transport::ScsiResult SetCdSpeed(const transport::ScsiCommand& command);
    transport::ScsiResult GetPerformance(const transport::ScsiCommand& command);

    void ApplyTraits(const emulated::DriveTraits& traits);
    transport::ScsiResult Check(emulated::SenseCode sense);
    transport::ScsiResult Check(const emulated::FixedSense& sense);
    // SYNCHRONIZE CACHE of a drive whose burn failed after all: the session
    // stays open and the next command hears of it.
    void DeferWriteError();
    // Whether a WRITE of `bytes` must wait for room in the buffer.
    bool BufferFull(std::size_t bytes);
    transport::ScsiResult Reply(const transport::ScsiCommand& command, std::span<const std::uint8_t> reply, std::size_t allocation);
    // The parameter list of an Out command, nullopt when the host sent fewer bytes.
    std::optional<std::span<const std::uint8_t>> ParameterList(const transport::ScsiCommand& command,
                                                               std::size_t length) const;
    std::optional<emulated::SenseCode> StartRawSession();
    // The refusal of a drive that takes write parameters in MODE SELECT and
    // then will not write with them: a raw block type, or a CD-Text lead-in
    // of data block type 0.
    std::optional<emulated::SenseCode> RefusedFirstWrite() const;
    void FinishBurn(emulated::BurnFinish finish);
    void AbandonBurn();
    void Throttle(std::size_t bytes);
    // kB/s at which the laser burns what the buffer holds.
    unsigned BurnSpeed() const;
    std::string ImageBaseName() const;

    mutable std::mutex mutex_;
    std::filesystem::path imageFolder_;
    std::string imageName_;
    std::optional<emulated::Disc> disc_;
    emulated::DiscPreset lastPreset_;
    bool removalPrevented_ = false;
    unsigned blankingTests_ = 0;  // TEST UNIT READY answers still busy after an immediate BLANK
    emulated::DriveProfile profile_ = emulated::DriveProfile::Strict;
    emulated::DriveTraits traits_;
    unsigned closingTests_ = 0;  // TEST UNIT READY answers still closing the disc after an early sync
    unsigned closingReads_ = 0;  // READ DISC INFORMATION answers still incomplete after a slow close
    bool mediumChanged_ = false;  // a unit attention is due
    unsigned spinUpTests_ = 0;    // TEST UNIT READY answers still becoming ready
    std::optional<emulated::SenseCode> deferredError_;
    std::optional<emulated::FixedSense> pendingSense_;
    emulated::WriteParametersPage writeParameters_;
    emulated::Speeds speeds_;
    std::unique_ptr<emulated::BurnSession> session_;
    std::optional<emulated::FinishedImage> lastImage_;
    std::string lastProblem_;
    std::string hostFault_;
    std::deque<LoggedCommand> log_;  // the newest kLogLength commands
    emulated::FaultPlan faults_;
    std::unique_ptr<emulated::WriteClock> clock_;
    platform::Event interrupt_;
    std::optional<unsigned> throttle_;
    emulated::WriteClock::TimePoint throttleDeadline_{};
    emulated::WriteBuffer buffer_;
};

}  // namespace velomar::drive
