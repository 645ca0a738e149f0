/*
 * Finds the CD drives offered by the providers, keeps their INQUIRY descriptions and device
 * handles in parallel lists, and sends commands to the one selected drive. Enumerate probes every
 * device: it opens the device, asks INQUIRY and the writer check, then closes it again. Select
 * then opens the device at an index of the list that Enumerate was told to use. Execute and the
 * read helpers lock that device's command lock for each exchange, then record the sense of a CHECK
 * CONDITION under stateMutex_, the lock that also guards the selection and the problem text.
 */
#include "drive/transport/ScsiTransport.h"

#include <algorithm>

#include "drive/mmc/MmcCommands.h"
#include "drive/transport/CommandTrace.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/mmc/UnitReady.h"

namespace velomar::drive::transport {

namespace {

// Vendor, product and revision end at byte 35, so a reply shorter than 36 bytes counts as no
// answer and INQUIRY is asked again.
constexpr std::size_t kInquiryIdentificationEnd = 36;

// Identification bytes as the drive sends them; a NUL pads like a blank.
std::string IdentificationText(std::span<const std::uint8_t> reply, std::size_t first, std::size_t count)
{
    std::string text;
    for (const std::uint8_t byte : reply.subspan(first, count)) {
        // A NUL becomes a blank, so bytes 'A','B',0,0 read as "AB  " and compare like a
        // blank-padded field.
        text.push_back(byte == 0 ? ' ' : static_cast<char>(byte));
    }
    return text;
}

std::uint16_t TocDataLength(std::span<const std::uint8_t> toc)
{
    // The TOC length field is big-endian and counts only the bytes after itself: bytes 00h 12h
    // give 18, so the whole reply is 20 bytes long.
    return static_cast<std::uint16_t>((toc[0] << 8) | toc[1]);
}

}  // namespace

ScsiTransport::ScsiTransport(TransportOptions options, std::shared_ptr<DeviceProvider> kernelDrives)
    : options_(options)
{
    // A null provider is skipped, so the kernel's drives, when given, always come first in the
    // list.
    if (kernelDrives) {
        providers_.push_back(std::move(kernelDrives));
    }
}

ScsiTransport::~ScsiTransport() = default;

void ScsiTransport::AddProvider(std::shared_ptr<DeviceProvider> provider)
{
    // Null providers are ignored; any other provider's devices are listed after those of every
    // provider already held.
    if (provider) {
        providers_.push_back(std::move(provider));
    }
}

void ScsiTransport::SetOptions(TransportOptions options)
{
    options_ = options;
}

bool ScsiTransport::Init(int index, bool useWriterList)
{
    // Enumerate resets the selection to 0 and closes each device it probed, so SelectWithin has to
    // open the chosen device afterwards.
    Enumerate(useWriterList);
    return SelectWithin(index);
}

std::size_t ScsiTransport::Enumerate(bool useWriterList)
{
    // Every device is probed before stateMutex_ is taken, so the device I/O never runs under the
    // state lock.
    std::vector<Entry> entries;
    std::size_t answered = 0;
    for (const auto& provider : providers_) {
        for (const auto& device : provider->Devices()) {
            Entry entry = Probe(device);
            // An empty record means the device could not be opened or never answered INQUIRY;
            // KeepsUnprobedDevices decides whether it still takes a place in the list.
            if (!entry.record.Empty()) {
                ++answered;
            } else if (!KeepsUnprobedDevices()) {
                continue;
            }
            entries.push_back(std::move(entry));
        }
    }
    const std::lock_guard lock(stateMutex_);
    useWriterList_ = useWriterList;
    all_.clear();
    allDevices_.clear();
    writers_.clear();
    writerDevices_.clear();
    for (auto& entry : entries) {
        // A writer goes into both writer vectors at the same position, and this is copied before
        // the record is moved into all_. Each record vector therefore stays index-aligned with its
        // device vector.
        if (entry.record.writer) {
            writers_.push_back(entry.record);
            writerDevices_.push_back(entry.device);
        }
        all_.push_back(std::move(entry.record));
        allDevices_.push_back(std::move(entry.device));
    }
    // Only the index is reset here; nothing is opened until Select runs.
    selected_ = 0;
    problem_.clear();
    return answered;
}

ScsiTransport::Entry ScsiTransport::Probe(const std::shared_ptr<ScsiDevice>& device) const
{
    Entry entry;
    entry.device = device;
    entry.record.path = device->Path();
    // The command lock is held from Open through Close, so no other command can reach the device
    // while it is being probed.
    const std::lock_guard lock(device->CommandLock());
    const OpenOutcome opened = device->Open();
    entry.record.problem = opened.problem;
    if (!opened.opened) {
        // When the open fails, the record carries only the path and the problem, and Empty() is
        // true for it.
        return entry;
    }
    TracedChannel channel(*device);
    std::array<std::uint8_t, mmc::kInquiryLength> reply{};
    bool answered = false;
    // The loop stops at the first good reply of 36 bytes or more, or after Attempts() tries, which
    // is 5 when retryTimes is below 1.
    for (int attempt = 0; attempt < options_.Attempts() && !answered; ++attempt) {
        const ScsiResult result = mmc::Inquiry(channel, reply);
        answered = result.Good() && result.transferred >= kInquiryIdentificationEnd;
    }
    if (answered) {
        // The low five bits of byte 0 give the peripheral device type; for example 05h is a CD/DVD
        // device.
        entry.record.deviceType = reply[0] & 0x1F;
        entry.record.vendor = IdentificationText(reply, 8, 8);
        entry.record.product = IdentificationText(reply, 16, 16);
        entry.record.revision = IdentificationText(reply, 32, 4);
        // A device without an address keeps host, target and LUN at 0.
        if (const auto address = device->Address()) {
            entry.record.hostAdapter = address->host;
            entry.record.target = address->target;
            entry.record.lun = address->lun;
        }
        // A drive that has seen a disc change or a reset says so to the first
        // command past INQUIRY: that is not the answer to the writer check.
        mmc::ClearUnitAttentions(channel);
        // The writer check runs only after INQUIRY has answered; otherwise writer stays false.
        entry.record.writer = mmc::IsWriter(channel);
    }
    // Close is reached whether or not INQUIRY answered, once the open has succeeded.
    device->Close();
    return entry;
}

bool ScsiTransport::SelectWithin(int index)
{
    const std::size_t count = useWriterList_ ? writers_.size() : all_.size();
    // An index outside the list becomes 0: asking for 3 with two writers selects writer 0. An
    // empty list returns false without calling Select.
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        index = 0;
    }
    {
        const std::lock_guard lock(stateMutex_);
        selected_ = index;
    }
    return count > 0 && Select(index);
}

bool ScsiTransport::Select(int index)
{
    const std::shared_ptr<ScsiDevice> next = DeviceAt(index);
    if (!next) {
        // An empty problem tells LastProblem that nothing is known beyond the missing device.
        SetProblem("");
        return false;
    }
    OpenOutcome opened;
    {
        const std::lock_guard lock(next->CommandLock());
        opened = next->Open();
    }
    // When the open fails, selected_ and the previous device are left untouched; only the problem
    // text changes.
    if (!opened.opened) {
        SetProblem(opened.problem);
        return false;
    }
    const std::shared_ptr<ScsiDevice> previous = SelectedDevice();
    // The previous device is closed only after the new one has opened, and only if it is a
    // different device.
    if (previous && previous != next) {
        const std::lock_guard lock(previous->CommandLock());
        previous->Close();
    }
    const std::lock_guard lock(stateMutex_);
    selected_ = index;
    // Even a successful open may carry a problem text, and LastProblem then reports it.
    problem_ = opened.problem;
    return true;
}

std::string ScsiTransport::SelectedHostFault() const
{
    const auto device = SelectedDevice();
    return device ? device->HostFault() : std::string();
}

std::string ScsiTransport::LastProblem() const
{
    const std::lock_guard lock(stateMutex_);
    return problem_;
}

void ScsiTransport::SetProblem(std::string problem)
{
    const std::lock_guard lock(stateMutex_);
    problem_ = std::move(problem);
}

std::shared_ptr<ScsiDevice> ScsiTransport::DeviceAt(int index) const
{
    const std::lock_guard lock(stateMutex_);
    // The flag picks writerDevices_ or allDevices_, the same way SelectedRecord picks writers_ or
    // all_.
    const auto& devices = useWriterList_ ? writerDevices_ : allDevices_;
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) {
        return nullptr;
    }
    return devices[static_cast<std::size_t>(index)];
}

std::shared_ptr<ScsiDevice> ScsiTransport::SelectedDevice() const
{
    return DeviceAt(SelectedIndex());
}

int ScsiTransport::SelectedIndex() const
{
    const std::lock_guard lock(stateMutex_);
    return selected_;
}

const DeviceRecord* ScsiTransport::SelectedRecord() const
{
    const auto& records = useWriterList_ ? writers_ : all_;
    const int index = SelectedIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return nullptr;
    }
    // The pointer points into a vector, so it holds only until the next Enumerate clears that
    // vector.
    return &records[static_cast<std::size_t>(index)];
}

ScsiResult ScsiTransport::Execute(const ScsiCommand& command)
{
    const std::shared_ptr<ScsiDevice> device = SelectedDevice();
    if (!device) {
        // With nothing selected, the default ScsiResult is returned without any device I/O.
        return ScsiResult{};
    }
    ScsiResult result;
    {
        const std::lock_guard lock(device->CommandLock());
        result = ExecuteTraced(*device, command);
    }
    // The sense store is updated after the command lock is released. sense_ keeps the last CHECK
    // CONDITION through later good commands, while lastCommandSense_ is cleared by them.
    const std::lock_guard lock(stateMutex_);
    if (result.status == ScsiStatus::CheckCondition) {
        sense_ = result.sense;
        lastCommandSense_ = result.sense;
    } else {
        lastCommandSense_.reset();
    }
    return result;
}

SenseData ScsiTransport::GetSense() const
{
    const std::lock_guard lock(stateMutex_);
    return sense_;
}

std::optional<SenseData> ScsiTransport::LastCommandSense() const
{
    const std::lock_guard lock(stateMutex_);
    return lastCommandSense_;
}

ScsiStatus ScsiTransport::RequestSense(std::span<std::uint8_t, 16> /*buffer*/)
{
    // Here the buffer is left untouched and Good is returned.
    return ScsiStatus::Good;
}

ScsiStatus ScsiTransport::Eject()
{
    // Eject reports only success or failure, so a false becomes Failed and any sense detail stays
    // in the sense store.
    return drive::mmc::Eject(*this) ? ScsiStatus::Good : ScsiStatus::Failed;
}

ScsiStatus ScsiTransport::StopUnit()
{
    return mmc::StartStopUnit(*this, mmc::StartStopAction::Stop).status;
}

bool ScsiTransport::ReadAudio(const ReadRequest& request)
{
    // The length is computed in size_t before the checks, so it cannot wrap. For example, 10
    // sectors need 23520 bytes.
    const std::size_t length = std::size_t{request.sectors} * kCdDaSectorBytes;
    // The sector count must fit the 16-bit count that is cast into the CDB; 0 or more than 65535
    // is refused.
    if (request.sectors == 0 || request.sectors > 0xFFFF || request.buffer.size() < length) {
        return false;
    }
    const DeviceRecord* record = SelectedRecord();
    // The LUN comes from the selected record, or 0 when there is none.
    const auto lun = static_cast<std::uint8_t>(record != nullptr ? record->lun : 0);
    const mmc::Cdb cdb =
        mmc::AudioReadCdb(options_.readerType, request.lba, static_cast<std::uint16_t>(request.sectors), lun);
    // The buffer is cut to exactly `length`, so success needs a transfer of exactly sectors * 2352
    // bytes.
    return ExecuteRead(cdb, request.buffer.first(length));
}

bool ScsiTransport::ExecuteRead(const mmc::Cdb& cdb, std::span<std::uint8_t> buffer)
{
    for (int attempt = 0; attempt < options_.Attempts(); ++attempt) {
        const ScsiResult result = Execute(ScsiCommand::Read(cdb.View(), buffer));
        // A short transfer with good status is treated as a failure and tried again.
        if (result.Good() && result.transferred == buffer.size()) {
            return true;
        }
    }
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    return false;
}

bool ScsiTransport::ReadToc(std::span<std::uint8_t, kTocBufferLength> buffer, bool msf)
{
    const mmc::Cdb cdb = mmc::ReadTocCdb(msf);
    for (int attempt = 0; attempt < options_.Attempts(); ++attempt) {
        // The buffer is cleared before every attempt, so bytes from a failed attempt never survive
        // into a later one.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        const ScsiResult result = Execute(ScsiCommand::Read(cdb.View(), buffer));
        // The reply needs its 4-byte header, and its length field plus 2 must fit in what arrived.
        // For example, 20 bytes transferred with length 18 passes, while length 30 fails.
        if (result.Good() && result.transferred >= 4 &&
            std::size_t{TocDataLength(buffer)} + 2 <= result.transferred) {
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(result.transferred), buffer.end(),
                      std::uint8_t{0});
            return true;
        }
    }
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    return false;
}

HoldOutcome ScsiTransport::HoldSelectedDevice()
{
    const std::shared_ptr<ScsiDevice> device = SelectedDevice();
    if (!device) {
        // With nothing selected, an empty HoldOutcome is returned.
        return {};
    }
    const std::lock_guard lock(device->CommandLock());
    return device->HoldExclusively();
}

void ScsiTransport::CloseDevice()
{
    // The device is closed but the selection stays, so a later Execute reaches a closed device
    // unless Select runs again.
    if (const auto device = SelectedDevice()) {
        const std::lock_guard lock(device->CommandLock());
        device->Close();
    }
}

}  // namespace velomar::drive::transport
