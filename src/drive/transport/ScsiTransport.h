#pragma once
// The channel that carries every SCSI command of the program to a CD drive.
//
// Shape: a transport keeps a list of devices (drive/ScsiDevice.h) that come
// from one or more DeviceProviders, in the order the providers were given:
// first the kernel's drives, from the provider the transport is made with
// (PassThroughTransport: SG_IO on /dev/sr*; GenericScsiTransport: /dev/sg*
// addressed by host, target and LUN, where the ASPI manager stood), then any
// extra back-end appended with AddProvider, such as the image recorder. Each
// provider keeps to its own limit of devices. Init enumerates them all: each device is
// opened, asked INQUIRY and MODE SENSE page 2Ah, and described by a
// DeviceRecord; writers are copied to the writer list. The selected index
// refers to the writer list or to the list of all devices, as Init was told.
//
// A transport carries one command at a time whatever thread calls it: each
// device has its own lock. A read never reports more bytes than the device
// returned, and succeeds only on good status with the whole transfer.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drive/mmc/MmcCdb.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::app {
class MessageBoxPresenter;
}

namespace velomar::drive::transport {

// One CD-ROM device found by enumeration. Identification texts are kept as
// the drive sends them (blank-padded).
struct DeviceRecord {
    std::string vendor;    // INQUIRY bytes 8-15
    std::string product;   // INQUIRY bytes 16-31
    std::string revision;  // INQUIRY bytes 32-35
    int hostAdapter = 0;
    int target = 0;
    int lun = 0;
    int deviceType = 5;  // peripheral device type, 5 = CD/DVD
    bool writer = false;
    std::string path;     // device node, or the back-end's own name
    std::string problem;  // why the device could not be opened (for writing), else empty

    // True when the device could not be probed: its identification is empty.
    bool Empty() const { return vendor.empty() && product.empty() && revision.empty(); }
};

// A source of devices listed by the transport, in the order given.
class DeviceProvider {
public:
    virtual ~DeviceProvider() = default;
    virtual std::vector<std::shared_ptr<ScsiDevice>> Devices() = 0;
};

// Reader types of the reader options page (section "Reader", CDRomType),
// which decide the command that reads CD-DA sectors.
enum class ReaderType : int {
    Generic = 0,
    Toshiba = 1,
    Ibm = 2,
    Nec = 3,
    Dec = 4,
    Kodak = 5,
    Ricoh = 6,
    Hp = 7,
    Philips = 8,
    Plextor = 9,
    Sony = 10,
    Yamaha = 11,
};

// CDRomType as a reader type; values outside 0..11 read as Generic.
ReaderType ReaderTypeFromSetting(int value);

struct TransportOptions {
    int retryTimes = 5;  // attempts for ReadToc, ReadAudio and INQUIRY; below 1 means 5
    ReaderType readerType = ReaderType::Generic;

    int Attempts() const { return retryTimes < 1 ? 5 : retryTimes; }
};

// Sectors of CD-DA to read, into a buffer of at least sectors * 2352 bytes.
struct ReadRequest {
    std::int32_t lba = 0;
    std::uint32_t sectors = 0;
    std::span<std::uint8_t> buffer;
};

inline constexpr std::size_t kTocBufferLength = 804;
inline constexpr std::size_t kCdDaSectorBytes = 2352;

class ScsiTransport : public CommandChannel {
public:
    ScsiTransport(TransportOptions options, std::shared_ptr<DeviceProvider> kernelDrives);
    ~ScsiTransport() override;
    ScsiTransport(const ScsiTransport&) = delete;
    ScsiTransport& operator=(const ScsiTransport&) = delete;

    // Appends a back-end whose devices are listed after those already given.
    void AddProvider(std::shared_ptr<DeviceProvider> provider);
    void SetOptions(TransportOptions options);
    const TransportOptions& Options() const { return options_; }

    // Enumerates and selects `index` in the list the flag names (the writers
    // when set); an index outside that list selects 0. False when that list
    // is empty or its device cannot be opened (LastProblem says why).
    virtual bool Init(int index, bool useWriterList);
    // Makes `index` current after opening it; the previous device stays
    // current when the new one cannot be opened.
    bool Select(int index);
    // Why the last Init or Select failed, in the user's terms; empty when
    // there is nothing more to say than that no device was found.
    std::string LastProblem() const;
    // The selected device's ScsiDevice::HostFault.
    std::string SelectedHostFault() const;

    // Carries one command to the selected device (ExecuteCdb). A command
    // that ends in CHECK CONDITION also leaves its sense in the sense store.
    ScsiResult Execute(const ScsiCommand& command) override;
    // The sense of the last command that ended in CHECK CONDITION.
    SenseData GetSense() const;
    // The sense of the last command when it ended in CHECK CONDITION;
    // nullopt when it ended otherwise. A failed step tells with it what the
    // drive said.
    std::optional<SenseData> LastCommandSense() const;

    // REQUEST SENSE into `buffer`: sent by the generic-SCSI transport, a no-op
    // returning Good on the pass-through one (the kernel returns sense with
    // each command).
    virtual ScsiStatus RequestSense(std::span<std::uint8_t, 16> buffer);

    ScsiStatus Eject();
    ScsiStatus StopUnit();
    // Reads CD-DA with the reader type's command, retried up to the options'
    // attempts; true only when a whole transfer ends in good status. On
    // failure the buffer is cleared, never left with an earlier read in it.
    bool ReadAudio(const ReadRequest& request);
    // READ TOC format 0 into 804 bytes, retried like ReadAudio; true when the
    // reply arrived whole (as long as its own length field says). Bytes past
    // the reply are zero.
    bool ReadToc(std::span<std::uint8_t, kTocBufferLength> buffer, bool msf);

    // Holds the selected device for this program alone for one burn, erase
    // or rip (ScsiDevice::HoldExclusively); keep the hold while the work runs.
    HoldOutcome HoldSelectedDevice();

    // The pass-through transport closes its device after the unit is stopped.
    virtual bool ClosesDeviceAfterStop() const { return false; }
    void CloseDevice();

    // The lists change only in Init, which runs on the thread that owns the
    // transport; read them there.
    const std::vector<DeviceRecord>& AllDevices() const { return all_; }
    const std::vector<DeviceRecord>& Writers() const { return writers_; }
    bool UsesWriterList() const { return useWriterList_; }
    int SelectedIndex() const;
    // The selected record, or nullptr when the addressed list is empty.
    const DeviceRecord* SelectedRecord() const;

protected:
    // Fills both lists from every provider for the list the flag names;
    // returns the count of devices that answered INQUIRY.
    std::size_t Enumerate(bool useWriterList);
    // Selects `index` of the addressed list, or 0 when it lies outside.
    bool SelectWithin(int index);
    // Whether a device that cannot be probed keeps an empty record in the
    // list (pass-through) or is left out (generic SCSI).
    virtual bool KeepsUnprobedDevices() const { return true; }
    void SetProblem(std::string problem);

private:
    struct Entry {
        DeviceRecord record;
        std::shared_ptr<ScsiDevice> device;
    };
    Entry Probe(const std::shared_ptr<ScsiDevice>& device) const;
    std::shared_ptr<ScsiDevice> DeviceAt(int index) const;
    std::shared_ptr<ScsiDevice> SelectedDevice() const;
    bool ExecuteRead(const mmc::Cdb& cdb, std::span<std::uint8_t> buffer);

    TransportOptions options_;
    std::vector<std::shared_ptr<DeviceProvider>> providers_;
    std::vector<DeviceRecord> all_;
    std::vector<DeviceRecord> writers_;
    std::vector<std::shared_ptr<ScsiDevice>> allDevices_;     // beside all_
    std::vector<std::shared_ptr<ScsiDevice>> writerDevices_;  // beside writers_
    bool useWriterList_ = false;
    int selected_ = 0;
    std::string problem_;
    mutable std::mutex stateMutex_;  // the selection, the problem text and the sense store
    SenseData sense_;
    std::optional<SenseData> lastCommandSense_;
};

}  // namespace velomar::drive::transport
