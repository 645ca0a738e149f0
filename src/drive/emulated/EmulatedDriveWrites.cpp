// Commands that set up and carry a burn, and the mode pages that steer it.
#include <algorithm>

#include "drive/emulated/Bytes.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

using namespace emulated;

namespace {

// The 8-byte mode parameter header of the ten-byte MODE SENSE and SELECT forms; ModeSense fills in
// its length, and ModeSelect skips past it to reach the block descriptor and the page.
constexpr std::size_t kModeHeaderLength = 8;
// Longer cue sheets are refused from the CDB alone, before any data is taken from the host.
constexpr std::size_t kLongestCueSheet = 2400;
// 0xFFFF in SET CD SPEED asks for the fastest speed: for reading it selects maximumRead, and as a
// write speed it is exempt from the slowest-write check.
constexpr std::uint16_t kSpeedMaximum = 0xFFFF;
// Lower bound for the read speed; requested read speeds are clamped between this and maximumRead.
constexpr std::uint16_t kSingleSpeed = 176;
// Image base names are cut to this many bytes.
constexpr std::size_t kLongestImageName = 200;
// A 2-byte length counting the 10 bytes after it, then the capacity at byte 4 and the free space
// at byte 8.
constexpr std::uint32_t kBufferCapacityReplyLength = 12;
// Stored in closingTests_ after a successful sync on a drive with earlySync.
constexpr unsigned kClosingPolls = 2;
// Test-write bit in byte 2 of the write parameters page; ModeSelect clears it when the drive has
// no test writes.
constexpr std::uint8_t kTestWrite = 0x10;

// Zero-filled; ModeSense writes the mode data length into it once the pages have been appended.
std::vector<std::uint8_t> ModeHeader()
{
    return std::vector<std::uint8_t>(kModeHeaderLength);
}

// A file name from a title: no folder separators, no leading dot, no control characters.
std::string FileNameOf(const std::string& title)
{
    std::string name;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Each '/' and each byte below 0x20 becomes '_', so the name cannot reach into another
        // folder; every other byte, UTF-8 included, passes through unchanged.
        name.push_back(c == '/' || byte < 0x20 ? '_' : c);
    }
    // Strips leading dots and spaces so the file is not hidden; when nothing else is left,
    // find_first_not_of gives npos and the whole name is erased, so ".." becomes empty.
    name.erase(0, name.find_first_not_of(". "));
    // The length limit applies to what remains after the leading cut.
    if (name.size() > kLongestImageName) {
        name.resize(kLongestImageName);
    }
    return name;
}

}  // namespace

transport::ScsiResult EmulatedDrive::ModeSense(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // Page control is the top two bits of byte 2; value 3 asks for saved values, which are not
    // kept, so it fails with its own sense.
    const int pageControl = cdb[2] >> 6;
    const std::uint8_t page = cdb[2] & 0x3F;
    if (pageControl == 3) {
        return Check(kSavingNotSupported);
    }
    // Byte 3 is the subpage code; any subpage is refused, as is any page other than the two
    // supported ones and 0x3F, which returns both in order.
    if (cdb[3] != 0 || (page != kWriteParametersPage && page != kCapabilitiesPage && page != 0x3F)) {
        return Check(kInvalidFieldInCdb);
    }
    std::vector<std::uint8_t> reply = ModeHeader();
    if (page == kWriteParametersPage || page == 0x3F) {
        const auto bytes = WriteParametersFor(writeParameters_, pageControl, traits_.underrunFree);
        reply.insert(reply.end(), bytes.begin(), bytes.end());
    }
    if (page == kCapabilitiesPage || page == 0x3F) {
        const auto bytes = CapabilitiesPage(speeds_, removalPrevented_, pageControl, traits_);
        reply.insert(reply.end(), bytes.begin(), bytes.end());
    }
    // The mode data length counts the bytes after its own two; for example, an 8-byte header plus
    // 60 bytes of pages gives 66.
    WriteBig(reply, 0, 2, static_cast<std::uint32_t>(reply.size() - 2));
    // CDB bytes 7-8 are passed as the allocation length.
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

transport::ScsiResult EmulatedDrive::ModeSelect(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if ((cdb[1] & 0x10) == 0 || (cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);  // page format required, saving not offered
    }
    // CDB bytes 7-8 give the parameter list length; when no list can be taken, a default result is
    // returned and nothing changes.
    const auto list = ParameterList(command, ReadBig(cdb, 7, 2));
    if (!list) {
        return transport::ScsiResult{};
    }
    // A zero-length list changes nothing and succeeds.
    if (list->empty()) {
        return Reply(command, {}, 0);
    }
    // At least the header plus the page's two-byte code and length must be present.
    if (list->size() < kModeHeaderLength + 2) {
        return Check(kParameterListLengthError);
    }
    // Header bytes 6-7 give the block descriptor length: either no descriptor or one 8-byte
    // descriptor, which is skipped.
    const std::size_t descriptors = ReadBig(*list, 6, 2);
    if (descriptors != 0 && descriptors != 8) {
        return Check(kInvalidFieldInParameterList);
    }
    // The page starts after the header and the descriptor; min keeps subspan in range, so a
    // 12-byte list that declares a descriptor gives offset 16, which is cut to 12, and the empty
    // page is refused next.
    const auto page = list->subspan(std::min(list->size(), kModeHeaderLength + descriptors));
    // Byte 1 is the page length after the first two bytes, so a declared length of 50 needs 52
    // bytes; any bytes beyond the page are ignored.
    if (page.size() < 2 || page.size() < std::size_t{page[1]} + 2) {
        return Check(kParameterListLengthError);
    }
    if ((page[0] & 0x3F) != kWriteParametersPage) {
        return Check(kInvalidFieldInParameterList);  // only the write parameters can be changed
    }
    // Only the declared page is validated, not any trailing bytes.
    if (const auto refused = CheckWriteParametersFor(traits_, page.first(std::size_t{page[1]} + 2))) {
        return Check(*refused);
    }
    // Checked after validation, so a malformed page sent during a burn reports its field error
    // rather than the sequence error.
    if (session_) {
        return Check(kCommandSequenceError);  // not in the middle of a burn
    }
    // Copies the page body over the stored page from byte 2 on; stored bytes 0-1 keep their
    // values.
    std::copy(page.begin() + 2, page.begin() + 2 + page[1], writeParameters_.begin() + 2);
    if (!traits_.testWrite) {
        writeParameters_[2] &= static_cast<std::uint8_t>(~kTestWrite);  // taken without a word, and ignored
    }
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::SendCueSheet(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // The medium is checked before the parameter list is read.
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    // The cue sheet length is a 3-byte field in CDB bytes 6-8.
    const std::size_t length = ReadBig(cdb, 6, 3);
    if (length > kLongestCueSheet) {
        return Check(kInvalidFieldInCdb);
    }
    // The list is taken before the session-at-once check, so a drive without cue sheets still
    // takes the data before refusing the opcode.
    const auto list = ParameterList(command, length);
    if (!list) {
        return transport::ScsiResult{};
    }
    if (!traits_.sessionAtOnce) {
        return Check(kInvalidOpcode);  // a drive that writes raw only knows no cue sheet
    }
    // A cue sheet is taken only after MODE SELECT has chosen session-at-once, and only while no
    // burn is under way.
    const WriteSettings settings = SettingsOf(writeParameters_);
    if (settings.writeType != kWriteTypeSessionAtOnce || session_) {
        return Check(kCommandSequenceError);
    }
    if (!disc_->Writable()) {
        return Check(kCannotWriteMedium);
    }
    // A bad sheet's reason goes to lastProblem_ for the user; the host sees only a field error.
    CueSheetCheck check = CheckCueSheet(*list);
    if (!check.sheet) {
        lastProblem_ = check.problem;
        return Check(kInvalidFieldInParameterList);
    }
    // The lead-out may start exactly at the capacity but not beyond it.
    if (check.sheet->leadOutLba > disc_->Capacity()) {
        lastProblem_ = "The cue sheet does not fit the disc.";
        return Check(kLbaOutOfRange);
    }
    // Creating the session can fail and puts the reason in lastProblem_; hostFault_ takes that
    // text on failure and is cleared on success, so it reflects only the latest attempt.
    session_ = BurnSession::ForCueSheet(std::move(*check.sheet), *disc_,
                                        BurnTarget{imageFolder_, settings.testWrite}, lastProblem_);
    hostFault_ = session_ ? std::string() : lastProblem_;
    if (!session_) {
        return Check(kWriteError);
    }
    return Reply(command, {}, 0);
}

// Called by Write10 when a WRITE arrives with no session; only the raw write type can start one
// here, sized by the mode page's subchannel bytes per block.
std::optional<SenseCode> EmulatedDrive::StartRawSession()
{
    const WriteSettings settings = SettingsOf(writeParameters_);
    if (settings.writeType != kWriteTypeRaw) {
        return kCommandSequenceError;  // a cue-sheet burn needs its cue sheet first
    }
    session_ = BurnSession::ForRaw(settings.SubchannelBytes(), *disc_,
                                   BurnTarget{imageFolder_, settings.testWrite}, lastProblem_);
    hostFault_ = session_ ? std::string() : lastProblem_;
    // nullopt means that a session now exists.
    return session_ ? std::nullopt : std::optional(kWriteError);
}

// With no session, refuses a raw burn whose data block type equals the drive's
// rawTypeRefusedAtWrite; with a session, refuses a CD-Text lead-in of data block type 0 on a drive
// whose cdTextLeadIn is Type3Only.
std::optional<SenseCode> EmulatedDrive::RefusedFirstWrite() const
{
    const WriteSettings settings = SettingsOf(writeParameters_);
    if (!session_) {
        const bool refusedRawType = settings.writeType == kWriteTypeRaw && traits_.rawTypeRefusedAtWrite &&
                                    *traits_.rawTypeRefusedAtWrite == settings.dataBlockType;
        return refusedRawType ? std::optional(kIllegalModeForTrack) : std::nullopt;
    }
    const bool cdTextLeadInOfType0 = session_->WritesCdTextLeadIn() && settings.dataBlockType == 0;
    const bool refused = cdTextLeadInOfType0 && traits_.cdTextLeadIn == CdTextLeadIn::Type3Only;
    return refused ? std::optional(kIllegalModeForTrack) : std::nullopt;
}

transport::ScsiResult EmulatedDrive::Write10(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // Bit 0 of byte 1 must be clear.
    if ((cdb[1] & 0x01) != 0) {
        return Check(kInvalidFieldInCdb);
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    if (!disc_->Writable()) {
        return Check(kCannotWriteMedium);
    }
    // A refusal also drops any open session and empties the buffer, so the host has to start the
    // burn again.
    if (const auto refused = RefusedFirstWrite()) {
        AbandonBurn();
        return Check(*refused);
    }
    // The first WRITE of a raw burn opens the session; a session-at-once burn already has one from
    // SendCueSheet.
    if (!session_) {
        if (const auto refused = StartRawSession()) {
            return Check(*refused);
        }
    }
    // Read as signed, so addresses from 0x80000000 up come out negative, as lead-in addresses do.
    const auto lba = static_cast<std::int32_t>(ReadBig(cdb, 2, 4));
    const std::uint32_t count = ReadBig(cdb, 7, 2);
    // The room needed is worked out from the session before any data is taken; only drives with
    // busyWhenBufferFull report busy.
    if (BufferFull(session_->TransferBytes(lba, count))) {
        return Check(kLongWriteInProgress);  // not taken: the host sends it again
    }
    // Counted only after the buffer check, so a busy retry does not advance the write number that
    // a fault plan waits for.
    ++faults_.writesSeen;
    if (faults_.onWrite && faults_.onWrite->writeNumber == faults_.writesSeen) {
        return Check(faults_.onWrite->sense);
    }
    // Compared in 64 bits so lba + count cannot overflow; lba 100 with count 27 covers 100 to 126,
    // so a fault at 126 fires and one at 127 does not.
    if (faults_.atLba && faults_.atLba->lba >= lba && faults_.atLba->lba < std::int64_t{lba} + count) {
        return Check(faults_.atLba->sense);
    }
    // A zero-count WRITE succeeds once every check has passed, with no data taken and the image
    // unchanged.
    if (count == 0) {
        return Reply(command, {}, 0);
    }
    const auto data = ParameterList(command, session_->TransferBytes(lba, count));
    if (!data) {
        return transport::ScsiResult{};
    }
    // On a session write error, the session's host fault text is copied as well.
    if (const auto refused = session_->Write(lba, count, *data)) {
        hostFault_ = session_->HostFault();
        return Check(*refused);
    }
    // The buffer model takes in what was written and drains over time at the burn speed; Throttle
    // is then called with the same byte count.
    buffer_.Fill(data->size(), clock_->Now(), BurnSpeed());
    Throttle(data->size());
    transport::ScsiResult result = Reply(command, {}, 0);
    result.transferred = data->size();
    return result;
}

transport::ScsiResult EmulatedDrive::SynchronizeCache(const transport::ScsiCommand& command)
{
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    // Without a burn, a sync succeeds and does nothing.
    if (!session_) {
        return Reply(command, {}, 0);
    }
    // On drives with deferredWriteError, a real burn is lost here while the sync still reports
    // success; test writes finish normally.
    if (traits_.deferredWriteError && !SettingsOf(writeParameters_).testWrite) {
        DeferWriteError();
        return Reply(command, {}, 0);
    }
    // The session is released and the buffer emptied right after Finish, so even a failed finish
    // ends the burn.
    BurnFinish finish = session_->Finish(ImageBaseName());
    session_.reset();
    buffer_.Empty();
    // Both are read before finish is moved into FinishBurn.
    const std::optional<SenseCode> sense = finish.sense;
    const bool recorded = finish.recording.has_value();
    FinishBurn(std::move(finish));
    if (!sense && traits_.earlySync) {
        closingTests_ = kClosingPolls;  // the answer comes first, the lead-out after
    }
    if (!sense && recorded) {
        closingReads_ = traits_.closingDiscReads;  // ready at once, the lead-out still being written
    }
    return sense ? Check(*sense) : Reply(command, {}, 0);
}

void EmulatedDrive::DeferWriteError()
{
    AbandonBurn();  // the image files go with it: nothing usable was burnt
    // Only the open-session flag is set; the disc's recording is left as it was.
    disc_->sessionOpen = true;
    // Stored in deferredError_ so that a later command can report it.
    deferredError_ = kWriteError;
    lastProblem_ = "The drive reported a write error after the burn; the disc's session is left open.";
}

// True only on drives with busyWhenBufferFull, and only when the buffer, drained at the burn speed
// up to now, has no room for bytes.
bool EmulatedDrive::BufferFull(std::size_t bytes)
{
    return traits_.busyWhenBufferFull && !buffer_.Fits(bytes, clock_->Now(), BurnSpeed());
}

void EmulatedDrive::FinishBurn(BurnFinish finish)
{
    // Always replaced, even by empty text.
    lastProblem_ = finish.problem;
    // An earlier image is kept when this finish made none.
    if (finish.image) {
        lastImage_ = finish.image;
    }
    // Only a finish with a recording marks the disc recorded and replaces its contents.
    if (finish.recording) {
        disc_->recorded = true;
        disc_->recording = std::move(*finish.recording);
    }
}

// Drops the session without calling Finish and empties the buffer; used for refused writes,
// blanking and a deferred write error.
void EmulatedDrive::AbandonBurn()
{
    session_.reset();
    buffer_.Empty();
}

std::string EmulatedDrive::ImageBaseName() const
{
    // imageName_ wins when set; otherwise the album title is used, which needs session_, as in
    // SynchronizeCache before the reset.
    std::string name = FileNameOf(imageName_.empty() ? session_->AlbumTitle() : imageName_);
    // A title that cleans to nothing, such as "...", falls back to "Audio CD".
    return name.empty() ? "Audio CD" : name;
}

transport::ScsiResult EmulatedDrive::Blank(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // The blanking type is the low three bits of byte 1; only 0 and 1 are accepted.
    const std::uint8_t type = cdb[1] & 0x07;
    if (type > 1) {
        return Check(kInvalidFieldInCdb);  // only the whole disc or its table of contents
    }
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    // Only rewritable discs can be blanked.
    if (disc_->kind != MediumKind::CdRw) {
        return Check(kCannotWriteMedium);
    }
    // Any burn under way is dropped, even by a test blank.
    AbandonBurn();
    // With the test-write bit set a drive that simulates only goes through
    // the motions: the disc keeps what it holds.
    if (!SettingsOf(writeParameters_).testWrite) {
        disc_->recorded = false;
        disc_->appendable = false;
        disc_->sessionOpen = false;
        disc_->recording = Recording{};
    }
    // Byte 1 bit 0x10 sets blankingTests_ to kBlankingTests; without it the count is reset to
    // zero, dropping any left from an earlier blank.
    blankingTests_ = (cdb[1] & 0x10) != 0 ? kBlankingTests : 0;
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::ReadBufferCapacity(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // Only the answer in bytes is offered; bytes 2-6 are reserved.
    const bool reservedClear =
        std::all_of(cdb.begin() + 2, cdb.begin() + 7, [](std::uint8_t byte) { return byte == 0; });
    if (cdb[1] != 0 || !reservedClear) {
        return Check(kInvalidFieldInCdb);
    }
    // The bytes held after draining at the burn speed up to now.
    const std::uint32_t held = buffer_.Held(clock_->Now(), BurnSpeed());
    std::vector<std::uint8_t> reply(kBufferCapacityReplyLength);
    WriteBig(reply, 0, 2, kBufferCapacityReplyLength - 2);
    WriteBig(reply, 4, 4, buffer_.Capacity());
    // Free space is capacity minus held; for example, a 2 MiB capacity with 512 KiB held reports
    // 1.5 MiB free.
    WriteBig(reply, 8, 4, buffer_.Capacity() - held);
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

// After the medium check, the OPC data is taken and dropped; no calibration is modelled.
transport::ScsiResult EmulatedDrive::SendOpcInformation(const transport::ScsiCommand& command)
{
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const auto list = ParameterList(command, ReadBig(command.cdb, 7, 2));
    if (!list) {
        return transport::ScsiResult{};
    }
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::SetCdSpeed(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    // Only the values 0 and 1 in the low two bits of byte 1 are accepted.
    if ((cdb[1] & 0x03) > 1) {
        return Check(kInvalidFieldInCdb);
    }
    const std::uint32_t read = ReadBig(cdb, 2, 2);
    const std::uint32_t write = ReadBig(cdb, 4, 2);
    // Any write speed other than 0xFFFF that is below slowestWrite is refused, and neither speed
    // changes.
    if (write != kSpeedMaximum && write < traits_.slowestWrite) {
        return Check(kInvalidFieldInCdb);  // below the slowest speed it writes
    }
    // For example, a read speed of 100 becomes 176, and one above maximumRead becomes maximumRead.
    speeds_.currentRead = read == kSpeedMaximum
                              ? speeds_.maximumRead
                              : static_cast<std::uint16_t>(std::clamp<std::uint32_t>(read, kSingleSpeed,
                                                                                      speeds_.maximumRead));
    // WriteSpeedFor maps every write value, 0xFFFF included.
    speeds_.currentWrite = WriteSpeedFor(traits_, write);
    return Reply(command, {}, 0);
}

transport::ScsiResult EmulatedDrive::GetPerformance(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    constexpr std::uint8_t kWriteSpeedType = 0x03;
    // Byte 10 must ask for the write speed type.
    if (cdb[10] != kWriteSpeedType || traits_.writeSpeeds.empty()) {
        // Only the write speeds, and only from a drive that lists them.
        return Check(traits_.writeSpeeds.empty() ? kInvalidOpcode : kInvalidFieldInCdb);
    }
    // Without a disc, the descriptors are built for a capacity of zero.
    const std::int32_t capacity = disc_ ? disc_->Capacity() : 0;
    const std::vector<std::uint8_t> reply = WriteSpeedDescriptors(traits_, capacity);
    // The 8-byte header plus 16 bytes for each descriptor requested in bytes 8-9; 3 descriptors
    // give 56 bytes.
    const std::size_t allocation = 8 + 16 * std::size_t{ReadBig(cdb, 8, 2)};
    return Reply(command, reply, allocation);
}

}  // namespace velomar::drive
