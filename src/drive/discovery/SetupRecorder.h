#pragma once
// The main window's recorder: the transport with the writers found, the image
// recorder among them while it is on, and the driver made for the chosen
// writer. Set up at start-up and again when the options change the
// transport; the options' other recorder changes reselect the writer or
// remake the driver.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TextIds.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/discovery/ChosenDriver.h"
#include "drive/discovery/RecorderModels.h"
#include "drive/emulated/EmulatedDrive.h"
#include "platform/AppPaths.h"

namespace velomar::app {
class MessageBoxPresenter;
struct Settings;
}  // namespace velomar::app

namespace velomar::drive {
class BaseDriver;
}

namespace velomar::drive::discovery {

// What the main window shows of the recorder: its status bar panes (0 the
// device, 1 the totals) and the list of writers to choose from.
class RecorderView {
public:
    virtual ~RecorderView() = default;
    virtual void SetStatusPane(int pane, const std::string& text) = 0;
    virtual void SetRecorderList(const std::vector<std::string>& displayNames) = 0;
};

// Makes the transport for the settings, with the image recorder given; null
// when it cannot be made.
using TransportMaker =
    std::function<std::unique_ptr<transport::ScsiTransport>(const app::Settings&, std::shared_ptr<EmulatedDrive>)>;
// Makes the driver of the choice over the transport; null when it cannot be made.
using DriverMaker = std::function<std::shared_ptr<BaseDriver>(const ChosenDriver&, transport::ScsiTransport&)>;

struct RecorderServices {
    app::MessageBoxPresenter& presenter;
    RecorderView& view;
    const RecorderModels& models;
    platform::AppPaths paths;
    TransportMaker makeTransport;
    // Empty where only the choice is wanted (the command line's listing).
    DriverMaker makeDriver;
};

// What an options change did to the recorder. `problem` says why a new
// transport was refused, in the user's terms.
struct RecorderChange {
    enum class Outcome { Unchanged, Applied, WriterNotReady, TransportKept };
    Outcome outcome = Outcome::Unchanged;
    std::string problem;

    bool Usable() const { return outcome == Outcome::Unchanged || outcome == Outcome::Applied; }
};

// The transport made from the settings over the real system.
TransportMaker SystemTransportMaker(app::MessageBoxPresenter& presenter);

class Recorder {
public:
    explicit Recorder(RecorderServices services);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // SetupRecorder. Puts a negative `recorder`, a `recorder` beyond the
    // writers and a `driver` outside 0..2 back to 0 in the settings. False
    // when no writer is ready for use.
    bool Setup(app::Settings& settings);

    // The options closed: `before` were the settings when they opened. A new
    // transport or image recorder setting sets the recorder up again
    // (Rebuild); a new image folder goes to the image recorder; a new
    // `recorder` selects that writer; a new `recorder` or `driver` makes the
    // driver again. "device.txt" is left to the caller, who writes it after
    // the settings.
    RecorderChange ApplyOptions(const app::Settings& before, app::Settings& after);

    // Sets the recorder up again for new transport settings, trying the new
    // transport before letting go of the old one: when it cannot be made,
    // finds no writer ready or gets no driver, the old transport and driver
    // stay (a transport rebuilt under a running drive command would free what
    // that command is using, so callers refuse while the drive is busy) and
    // the result says why. The status bar's totals are the layout's and stay.
    RecorderChange Rebuild(app::Settings& settings);

    // "device.txt" for the writers found and the settings' choice. A file
    // the user made read-only stays as it is, and the user is told.
    bool WriteDeviceReport(const app::Settings& settings) const;

    // Shows the device pane again, in the current language.
    void ShowDeviceAgain();

    transport::ScsiTransport* Transport() const { return transport_.get(); }
    const std::shared_ptr<BaseDriver>& Driver() const { return driver_; }
    // The driver the settings ask for; empty while no writer is selected.
    const std::optional<ChosenDriver>& Chosen() const { return chosen_; }
    // The write speeds the chosen writer lists, kB/s; empty when it lists
    // none (the burn then offers the fixed ones).
    const std::vector<std::uint16_t>& WriteSpeeds() const { return writeSpeeds_; }
    const std::shared_ptr<EmulatedDrive>& ImageRecorder() const { return imageRecorder_; }

private:
    // A transport with its writers enumerated and the driver for the chosen
    // one, not yet the recorder's.
    struct Candidate {
        std::shared_ptr<EmulatedDrive> imageRecorder;
        std::unique_ptr<transport::ScsiTransport> transport;
        std::optional<ChosenDriver> chosen;
        std::vector<std::uint16_t> writeSpeeds;
        std::shared_ptr<BaseDriver> driver;
    };

    void Drop();
    bool MakeDriver(app::Settings& settings);
    ChosenDriver Choose(int driverSetting, transport::ScsiTransport& transport) const;
    void ShowWriters();
    void ShowNoWriter();
    void ShowDevice(const transport::DeviceRecord& writer);
    void Inform(app::TextId message);

    RecorderServices services_;
    std::shared_ptr<EmulatedDrive> imageRecorder_;
    std::unique_ptr<transport::ScsiTransport> transport_;
    std::optional<ChosenDriver> chosen_;
    std::vector<std::uint16_t> writeSpeeds_;
    std::shared_ptr<BaseDriver> driver_;
};

}  // namespace velomar::drive::discovery
