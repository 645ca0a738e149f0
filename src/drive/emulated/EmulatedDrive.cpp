/*
 * Emulates an MMC CD recorder behind the same SCSI command interface a real drive offers. Execute
 * serialises every command on one mutex. Interjection first gets a chance to answer with a pending
 * deferred error, unit attention, spin-up or long-write sense; otherwise Dispatch picks a member
 * handler from an opcode table. Every outcome is appended to a bounded log. Host-side calls that
 * swap or remove the disc abandon any burn, then call NoteMediumChange; fault setters arm counters
 * that Interjection and the handlers consume, and Throttle paces transfers against the injected
 * WriteClock.
 */
#include "drive/emulated/EmulatedDrive.h"

#include <algorithm>

#include "drive/emulated/CueImage.h"

namespace velomar::drive {

using namespace emulated;

namespace {

// cdbLength is the shortest CDB the handler may read: Dispatch refuses shorter ones and accepts
// longer ones. run points to the member handler.
struct Opcode {
    std::uint8_t code;
    std::size_t cdbLength;
    transport::ScsiResult (EmulatedDrive::*run)(const transport::ScsiCommand&);
};

// Commands that a drive answers even while it is busy writing.
bool AnsweredWhileBusy(std::uint8_t opcode)
{
    // REQUEST SENSE, INQUIRY and GET CONFIGURATION skip every interjection, so they neither
    // consume nor clear a pending deferred error or unit attention.
    return opcode == 0x03 || opcode == 0x12 || opcode == 0x46;
}

constexpr std::uint8_t kTestUnitReady = 0x00;

// MODE SENSE and GET PERFORMANCE tell of the drive, not of its disc.
bool AnsweredWithoutDisc(std::uint8_t opcode)
{
    // These two skip only the spin-up answer; a long write or a closing disc still interrupts
    // them.
    return opcode == 0x5A || opcode == 0xAC;
}

}  // namespace

// Sense bytes go into the record only for CHECK CONDITION, so a good status leaves sense empty.
transport::CommandRecord CommandRecordOf(const LoggedCommand& command)
{
    transport::CommandRecord record;
    record.device = "Velomar image recorder";
    record.cdb = command.cdb;
    record.direction = command.direction;
    record.length = command.dataLength;
    record.status = command.status;
    if (command.status == transport::ScsiStatus::CheckCondition) {
        record.sense.assign(command.senseBytes.begin(), command.senseBytes.end());
    }
    record.transferred = command.transferred;
    record.dataOut = command.dataOut;
    return record;
}

EmulatedDrive::EmulatedDrive(std::filesystem::path imageFolder, DiscPreset preset,
                             std::unique_ptr<WriteClock> clock)
    : imageFolder_(std::move(imageFolder)),
      disc_(MakeDisc(preset)),
      lastPreset_(preset),
      writeParameters_(DefaultWriteParameters()),
      speeds_(SpeedsOf(traits_)),
      clock_(std::move(clock))
{
}

EmulatedDrive::~EmulatedDrive() = default;

// For DataDirection::None neither span is set, so the buffer passed in is ignored.
transport::ScsiResult EmulatedDrive::Execute(std::span<const std::uint8_t> cdb, transport::DataDirection direction,
                                  std::span<std::uint8_t> data)
{
    transport::ScsiCommand command;
    command.cdb = cdb;
    command.direction = direction;
    if (direction == transport::DataDirection::In) {
        command.dataIn = data;
    } else if (direction == transport::DataDirection::Out) {
        command.dataOut = data;
    }
    return Execute(command);
}

transport::ScsiResult EmulatedDrive::Execute(const transport::ScsiCommand& command)
{
    std::lock_guard lock(mutex_);
    transport::ScsiResult result;
    // An empty CDB skips Interjection, so Dispatch answers it with invalid opcode and no pending
    // interjection is consumed.
    if (const auto interjection = command.cdb.empty() ? std::nullopt : Interjection(command.cdb[0])) {
        result = Check(*interjection);
    } else {
        result = Dispatch(command);
    }
    LoggedCommand entry;
    entry.cdb.assign(command.cdb.begin(), command.cdb.end());
    entry.direction = command.direction;
    entry.dataLength = command.DataLength();
    entry.status = result.status;
    // Sense is logged only for CHECK CONDITION. Data-out is copied only within
    // kLoggedDataOutLimit, so a large WRITE payload is logged by its length alone.
    if (result.status == transport::ScsiStatus::CheckCondition) {
        entry.sense = SenseCode{result.sense.Key(), result.sense.Code(), result.sense.Qualifier()};
        std::copy_n(result.sense.bytes.begin(), entry.senseBytes.size(), entry.senseBytes.begin());
    }
    entry.transferred = result.transferred;
    if (command.direction == transport::DataDirection::Out && command.dataOut.size() <= transport::kLoggedDataOutLimit) {
        entry.dataOut.assign(command.dataOut.begin(), command.dataOut.end());
    }
    // Dropping the oldest entry keeps the log at kLogLength commands or fewer.
    if (log_.size() == kLogLength) {
        log_.pop_front();
    }
    log_.push_back(std::move(entry));
    return result;
}

std::optional<FixedSense> EmulatedDrive::Interjection(std::uint8_t opcode)
{
    if (AnsweredWhileBusy(opcode)) {
        return std::nullopt;
    }
    // Checked first and reset once reported, so a deferred error reaches exactly one command and
    // outranks a medium change.
    if (deferredError_) {
        const FixedSense sense = DeferredFormat(*deferredError_);
        deferredError_.reset();
        return sense;
    }
    if (mediumChanged_) {
        mediumChanged_ = false;
        // The spin-up count starts only once the unit attention has been given. With spinUpTests
        // 2: a TEST UNIT READY gets 02/04/01 (one left). A READ also gets it without counting. The
        // next TEST UNIT READY gets it again (none left), and the one after that reaches its
        // handler.
        spinUpTests_ = traits_.spinUpTests;
        return FixedFormat(kMediumMayHaveChanged);
    }
    // Spinning up and closing the disc end after so many polls of the
    // unit's state; every other command meanwhile finds the drive busy, but
    // for those that need no disc.
    if (spinUpTests_ > 0 && !AnsweredWithoutDisc(opcode)) {
        spinUpTests_ -= opcode == kTestUnitReady ? 1 : 0;
        return FixedFormat(kBecomingReady);
    }
    // Counts down on every command, unlike the polls on either side, which count only TEST UNIT
    // READY.
    if (faults_.longWriteCommands > 0) {
        --faults_.longWriteCommands;
        return FixedFormat(kLongWriteInProgress);
    }
    if (closingTests_ > 0) {
        closingTests_ -= opcode == kTestUnitReady ? 1 : 0;
        return FixedFormat(kLongWriteInProgress);
    }
    return std::nullopt;
}

void EmulatedDrive::NoteMediumChange()
{
    // A unit attention is queued only for drives that spin up, so with spinUpTests 0 a change goes
    // unreported. The old disc's pending spin-up, deferred error, closing reads and blanking tests
    // are dropped.
    mediumChanged_ = traits_.spinUpTests > 0;
    spinUpTests_ = 0;
    deferredError_.reset();
    closingReads_ = 0;
    blankingTests_ = 0;
}

transport::ScsiResult EmulatedDrive::Dispatch(const transport::ScsiCommand& command)
{
    // 0xD4 runs the same Read10 handler as 0x28. Lookup is a linear scan over the entries.
    static constexpr Opcode kOpcodes[] = {
        {0x00, 6, &EmulatedDrive::TestUnitReady},
        {0x03, 6, &EmulatedDrive::RequestSense},
        {0x12, 6, &EmulatedDrive::Inquiry},
        {0x1B, 6, &EmulatedDrive::StartStopUnit},
        {0x1E, 6, &EmulatedDrive::PreventAllowRemoval},
        {0x28, 10, &EmulatedDrive::Read10},
        {0x2A, 10, &EmulatedDrive::Write10},
        {0x35, 10, &EmulatedDrive::SynchronizeCache},
        {0x42, 10, &EmulatedDrive::ReadSubChannel},
        {0x43, 10, &EmulatedDrive::ReadToc},
        {0x46, 10, &EmulatedDrive::GetConfiguration},
        {0x51, 10, &EmulatedDrive::ReadDiscInformation},
        {0x52, 10, &EmulatedDrive::ReadTrackInformation},
        {0x54, 10, &EmulatedDrive::SendOpcInformation},
        {0x55, 10, &EmulatedDrive::ModeSelect},
        {0x5A, 10, &EmulatedDrive::ModeSense},
        {0x5C, 10, &EmulatedDrive::ReadBufferCapacity},
        {0x5D, 10, &EmulatedDrive::SendCueSheet},
        {0xA1, 12, &EmulatedDrive::Blank},
        {0xAC, 12, &EmulatedDrive::GetPerformance},
        {0xA5, 12, &EmulatedDrive::PlayAudio},
        {0xBB, 12, &EmulatedDrive::SetCdSpeed},
        {0xBE, 12, &EmulatedDrive::ReadCd},
        {0xD4, 10, &EmulatedDrive::Read10},
        {0xD8, 12, &EmulatedDrive::ReadCdda},
    };
    if (command.cdb.empty()) {
        return Check(kInvalidOpcode);
    }
    const auto* opcode = std::find_if(std::begin(kOpcodes), std::end(kOpcodes),
                                      [&](const Opcode& entry) { return entry.code == command.cdb[0]; });
    if (opcode == std::end(kOpcodes)) {
        return Check(kInvalidOpcode);
    }
    if (command.cdb.size() < opcode->cdbLength) {
        return Check(kInvalidFieldInCdb);
    }
    return (this->*opcode->run)(command);
}

std::optional<SenseCode> EmulatedDrive::MediumProblem() const
{
    // Absence is the only medium problem reported here.
    if (!disc_) {
        return kMediumNotPresent;
    }
    return std::nullopt;
}

transport::ScsiResult EmulatedDrive::Check(SenseCode sense)
{
    return Check(FixedFormat(sense));
}

transport::ScsiResult EmulatedDrive::Check(const FixedSense& sense)
{
    // The sense is kept in pendingSense_ as well as returned, sense from interjections included.
    pendingSense_ = sense;
    transport::ScsiResult result;
    result.status = transport::ScsiStatus::CheckCondition;
    result.sense = transport::SenseData::FromDevice(sense);
    return result;
}

transport::ScsiResult EmulatedDrive::Reply(const transport::ScsiCommand& command, std::span<const std::uint8_t> reply,
                                std::size_t allocation)
{
    transport::ScsiResult result;
    result.status = transport::ScsiStatus::Good;
    if (command.direction == transport::DataDirection::In) {
        // The reply, the allocation length and the host buffer all bound the copy. A 60-byte reply
        // with allocation length 8 into a 252-byte buffer moves 8 bytes. A command whose direction
        // is not In gets GOOD with nothing transferred.
        result.transferred = std::min({reply.size(), allocation, command.dataIn.size()});
        std::copy_n(reply.begin(), result.transferred, command.dataIn.begin());
    }
    return result;
}

std::optional<std::span<const std::uint8_t>> EmulatedDrive::ParameterList(const transport::ScsiCommand& command,
                                                                          std::size_t length) const
{
    // A zero-length list succeeds even without a data-out phase. Otherwise the command must be Out
    // and carry at least length bytes; bytes beyond length are ignored.
    if (length == 0) {
        return std::span<const std::uint8_t>();
    }
    if (command.direction != transport::DataDirection::Out || command.dataOut.size() < length) {
        return std::nullopt;
    }
    return command.dataOut.first(length);
}

void EmulatedDrive::InsertBlankDisc(DiscPreset preset)
{
    std::lock_guard lock(mutex_);
    // The burn in progress is abandoned before the disc is replaced, and NoteMediumChange runs
    // afterwards under the same lock.
    AbandonBurn();
    disc_ = MakeDisc(preset);
    lastPreset_ = preset;
    NoteMediumChange();
}

std::string EmulatedDrive::LoadImage(const std::filesystem::path& cueFile, bool rewritable)
{
    // The cue image is parsed before the lock is taken, so a slow load does not hold up commands.
    // On failure the error string is returned and the drive keeps its disc. Success returns an
    // empty string and leaves lastPreset_ as it was.
    DiscLoad load = LoadCueImage(cueFile, rewritable ? MediumKind::CdRw : MediumKind::CdRom);
    if (!load.disc) {
        return load.error;
    }
    std::lock_guard lock(mutex_);
    AbandonBurn();
    disc_ = std::move(load.disc);
    NoteMediumChange();
    return {};
}

void EmulatedDrive::RemoveMedium()
{
    std::lock_guard lock(mutex_);
    AbandonBurn();
    disc_.reset();
    NoteMediumChange();
}

std::optional<DiscPreset> EmulatedDrive::HeldDisc() const
{
    std::lock_guard lock(mutex_);
    // Maps the disc back to a preset. CD-ROM images and written CD-Rs have none; a CD-RW is judged
    // by its open session and recorded state.
    if (!disc_ || disc_->kind == emulated::MediumKind::CdRom) {
        return std::nullopt;
    }
    if (disc_->kind == emulated::MediumKind::CdRw) {
        if (disc_->sessionOpen) {
            return DiscPreset::AbortedCdRw;
        }
        return disc_->recorded ? DiscPreset::WrittenCdRw : DiscPreset::BlankCdRw;
    }
    if (!disc_->Blank()) {
        return std::nullopt;
    }
    // A blank CD-R is matched by capacity against the two presets listed. Any other capacity is
    // reported as BlankCdR80.
    for (const DiscPreset preset : {DiscPreset::BlankCdR74, DiscPreset::BlankCdR71}) {
        if (disc_->Capacity() == MakeDisc(preset).Capacity()) {
            return preset;
        }
    }
    return DiscPreset::BlankCdR80;
}

void EmulatedDrive::SetImageFolder(std::filesystem::path folder)
{
    std::lock_guard lock(mutex_);
    imageFolder_ = std::move(folder);
}

void EmulatedDrive::SetImageName(std::string name)
{
    std::lock_guard lock(mutex_);
    imageName_ = std::move(name);
}

std::optional<FinishedImage> EmulatedDrive::LastImage() const
{
    std::lock_guard lock(mutex_);
    return lastImage_;
}

std::string EmulatedDrive::LastProblem() const
{
    std::lock_guard lock(mutex_);
    return lastProblem_;
}

std::string EmulatedDrive::HostFault() const
{
    std::lock_guard lock(mutex_);
    return hostFault_;
}

std::vector<LoggedCommand> EmulatedDrive::Log() const
{
    std::lock_guard lock(mutex_);
    return std::vector<LoggedCommand>(log_.begin(), log_.end());
}

void EmulatedDrive::ClearLog()
{
    std::lock_guard lock(mutex_);
    log_.clear();
}

void EmulatedDrive::SetProfile(DriveProfile profile)
{
    std::lock_guard lock(mutex_);
    profile_ = profile;
    // SetProfile also notes a medium change. SetTraits does neither that nor update profile_, so
    // Profile() keeps naming the last profile set.
    ApplyTraits(TraitsOf(profile));
    NoteMediumChange();
}

void EmulatedDrive::SetTraits(const DriveTraits& traits)
{
    std::lock_guard lock(mutex_);
    ApplyTraits(traits);
}

void EmulatedDrive::ApplyTraits(const DriveTraits& traits)
{
    traits_ = traits;
    speeds_ = SpeedsOf(traits_);
    // Widened before multiplying: 512 KB becomes 524288 bytes, beyond the range of the 16-bit
    // bufferKb.
    buffer_.Resize(std::uint32_t{traits_.bufferKb} * 1024);
}

DriveProfile EmulatedDrive::Profile() const
{
    std::lock_guard lock(mutex_);
    return profile_;
}

void EmulatedDrive::FailWrite(std::uint64_t writeNumber, SenseCode sense)
{
    std::lock_guard lock(mutex_);
    // writesSeen restarts at zero, so writeNumber counts writes from this call.
    faults_.writesSeen = 0;
    faults_.onWrite = WriteFault{writeNumber, sense};
}

void EmulatedDrive::FailWriteAt(std::int32_t lba, SenseCode sense)
{
    std::lock_guard lock(mutex_);
    faults_.atLba = LbaFault{lba, sense};
}

void EmulatedDrive::ReportLongWrite(unsigned commands)
{
    std::lock_guard lock(mutex_);
    faults_.longWriteCommands = commands;
}

void EmulatedDrive::ReportNotReady(unsigned testUnitReadies)
{
    std::lock_guard lock(mutex_);
    faults_.notReadyTests = testUnitReadies;
}

void EmulatedDrive::RefuseEjects(unsigned ejects)
{
    std::lock_guard lock(mutex_);
    faults_.refusedEjects = ejects;
}

void EmulatedDrive::AlterOnReadBack(std::int32_t lba)
{
    std::lock_guard lock(mutex_);
    faults_.alteredOnReadBack = lba;
}

void EmulatedDrive::SetReadOffset(int samples)
{
    std::lock_guard lock(mutex_);
    faults_.readOffsetSamples = samples;
}

void EmulatedDrive::AddReadFault(emulated::ReadFault fault)
{
    std::lock_guard lock(mutex_);
    faults_.readFaults.push_back(fault);
}

void EmulatedDrive::SetThrottle(std::optional<unsigned> kilobytesPerSecond)
{
    std::lock_guard lock(mutex_);
    // Zero is treated as no throttle. Clearing the deadline and the interrupt lets a new rate
    // start from the clock's present.
    throttle_ = kilobytesPerSecond && *kilobytesPerSecond > 0 ? kilobytesPerSecond : std::nullopt;
    throttleDeadline_ = {};
    interrupt_.Reset();
}

void EmulatedDrive::InterruptWaits()
{
    // Sets the event that WaitUntil watches, without taking mutex_. Once it is set, Throttle stops
    // waiting until SetThrottle resets it.
    interrupt_.Set();
}

void EmulatedDrive::Throttle(std::size_t bytes)
{
    if (!throttle_ || interrupt_.IsSet()) {
        return;
    }
    // bytes * 1000 / kB/s gives microseconds: 2352 bytes at 1411 kB/s wait 1666 µs. The deadline
    // grows from the later of the last deadline and now, so back-to-back transfers queue up, while
    // idle time is not banked as credit.
    const auto duration = std::chrono::microseconds(bytes * 1000 / *throttle_);
    throttleDeadline_ = std::max(throttleDeadline_, clock_->Now()) +
                        std::chrono::duration_cast<WriteClock::TimePoint::duration>(duration);
    clock_->WaitUntil(throttleDeadline_, interrupt_);
}

unsigned EmulatedDrive::BurnSpeed() const
{
    // A set throttle rate overrides the current write speed.
    return throttle_.value_or(speeds_.currentWrite);
}

}  // namespace velomar::drive
