/*
 * Keeps the main window's recorder: a transport, the writers it found, the driver choice, the
 * write speeds and the driver, with an image recorder when the settings ask for one. Setup drops
 * everything and builds in place, reporting failures by message box and in the status bar. Rebuild
 * builds a Candidate first and swaps it in only when every step succeeded. ApplyOptions chooses
 * between Rebuild, passing options to the live transport, reselecting the writer and remaking the
 * driver.
 */
#include "drive/discovery/SetupRecorder.h"

#include <algorithm>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/transport/TransportFactory.h"
#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MasteringFeature.h"
#include "drive/discovery/DeviceProblems.h"
#include "drive/discovery/DeviceReport.h"
#include "drive/discovery/DisplayName.h"
#include "drive/discovery/DriveTransport.h"

namespace velomar::drive::discovery {

namespace {

constexpr int kDevicePane = 0;
constexpr int kTotalsPane = 1;

// The totals pane with all three counts at zero, used by Setup and ShowNoWriter.
std::string EmptyTotals()
{
    return app::LangFormat(app::kTextLayoutTotals, {std::int64_t{0}, std::int64_t{0}, std::int64_t{0}});
}

bool TransportSettingsChanged(const app::Settings& before, const app::Settings& after)
{
    // Only these three fields need a new transport. Every other option is pushed into the existing
    // one by ApplyOptions.
    return before.useAspiManager != after.useAspiManager || before.imageRecorder != after.imageRecorder ||
           before.imageRecorderProfile != after.imageRecorderProfile;
}

}  // namespace

TransportMaker SystemTransportMaker(app::MessageBoxPresenter& presenter)
{
    // The function keeps a reference to `presenter`, so the presenter must outlive every copy of
    // it.
    return [&presenter](const app::Settings& settings, std::shared_ptr<EmulatedDrive> imageRecorder) {
        return MakeDriveTransport(settings, std::move(imageRecorder), &presenter);
    };
}

Recorder::Recorder(RecorderServices services) : services_(std::move(services)) {}

Recorder::~Recorder()
{
    Drop();
}

void Recorder::Drop()
{
    // The driver sends its commands through the transport: it goes first.
    driver_.reset();
    // chosen_ empties too, which ShowDeviceAgain reads as no writer.
    chosen_.reset();
    writeSpeeds_.clear();
    transport_.reset();
    // The image recorder is released last, after the transport it was handed to.
    imageRecorder_.reset();
}

bool Recorder::Setup(app::Settings& settings)
{
    // Setup starts from nothing: unlike Rebuild, the earlier transport and driver are gone even
    // when this setup fails.
    Drop();
    if (settings.imageRecorder != 0) {
        imageRecorder_ = MakeImageRecorder(settings);
    }
    transport_ = services_.makeTransport(settings, imageRecorder_);
    if (!transport_) {
        Inform(app::kTextTransportNotMade);
        return false;
    }
    // A negative index is written back as 0, so Init and the saved settings see the same writer.
    if (settings.recorder < 0) {
        settings.recorder = 0;
    }
    if (!transport_->Init(settings.recorder, true)) {
        // The status bar says no writer first. The detailed message appears only when
        // DeviceProblems has text.
        ShowNoWriter();
        const std::string problems = DeviceProblems(*transport_);
        if (!problems.empty()) {
            services_.presenter.Show(app::LangString(app::kTextNoWriterFound) + "\n" + problems, "",
                                     {app::MessageButtons::Ok, app::MessageIcon::Warning});
        }
        return false;
    }
    const auto& writers = transport_->Writers();
    // An index past the writers Init found falls back to the first one, for example recorder 3
    // with two writers becomes 0.
    if (static_cast<std::size_t>(settings.recorder) >= writers.size()) {
        settings.recorder = 0;
    }
    // A driver that cannot be made still leaves the writers listed and "device.txt" written; only
    // the return value says the recorder is not ready.
    const bool driverMade = MakeDriver(settings);
    ShowWriters();
    services_.view.SetStatusPane(kTotalsPane, EmptyTotals());
    WriteDeviceReport(settings);
    return driverMade;
}

RecorderChange Recorder::ApplyOptions(const app::Settings& before, app::Settings& after)
{
    using Outcome = RecorderChange::Outcome;
    // A transport change goes only through Rebuild, which picks the writer and driver itself and
    // skips the steps below.
    if (TransportSettingsChanged(before, after)) {
        return Rebuild(after);
    }
    // With no transport, from a failed Setup, the options reach nothing and the result below is
    // WriterNotReady.
    if (transport_) {
        transport_->SetOptions(transport::TransportOptionsFrom(after));
    }
    if (imageRecorder_ && before.imageFolder != after.imageFolder) {
        imageRecorder_->SetImageFolder(ImageFolderFrom(after));
    }
    const bool hasWriters = transport_ != nullptr && !transport_->Writers().empty();
    const bool newRecorder = before.recorder != after.recorder;
    // Nothing more is done when there is no writer, or when neither recorder nor driver changed;
    // for example recorder 1 to 1 with driver 2 to 2 gives Unchanged.
    if (!hasWriters || (!newRecorder && before.driver == after.driver)) {
        return {hasWriters ? Outcome::Unchanged : Outcome::WriterNotReady, {}};
    }
    bool selected = true;
    std::string problem;
    if (newRecorder) {
        // An out-of-range new index falls back to writer 0 before Select.
        if (after.recorder < 0 || static_cast<std::size_t>(after.recorder) >= transport_->Writers().size()) {
            after.recorder = 0;
        }
        selected = transport_->Select(after.recorder);
        if (!selected) {
            const std::string reason = transport_->LastProblem();
            const std::string name =
                DisplayName(transport_->Writers()[static_cast<std::size_t>(after.recorder)]);
            problem = app::LangFormat(app::kTextWriterUnusable, {name}) + (reason.empty() ? "" : "\n" + reason);
            services_.presenter.Show(problem, "", {app::MessageButtons::Ok, app::MessageIcon::Warning});
            // After a failed select the settings take the index the transport still has selected,
            // so they name the writer in use, and the driver below is remade for it.
            after.recorder = transport_->SelectedIndex();
        }
    }
    const bool driverMade = MakeDriver(after);
    ShowDevice(*transport_->SelectedRecord());
    // `problem` is only set when Select failed.
    return {selected && driverMade ? Outcome::Applied : Outcome::WriterNotReady, problem};
}

RecorderChange Recorder::Rebuild(app::Settings& settings)
{
    using Outcome = RecorderChange::Outcome;
    // Everything is built into the candidate while the current transport, driver and image
    // recorder stay in place and in use.
    Candidate candidate;
    if (settings.imageRecorder != 0) {
        candidate.imageRecorder = MakeImageRecorder(settings);
    }
    candidate.transport = services_.makeTransport(settings, candidate.imageRecorder);
    if (!candidate.transport) {
        return {Outcome::TransportKept, app::LangString(app::kTextTransportNotMade)};
    }
    // A negative recorder asks Init for writer 0. The settings are only updated after the whole
    // candidate succeeds.
    const int wanted = std::max(settings.recorder, 0);
    if (!candidate.transport->Init(wanted, true)) {
        const std::string reasons = DeviceProblems(*candidate.transport);
        return {Outcome::TransportKept,
                app::LangString(app::kTextNoWriterFound) + (reasons.empty() ? "" : "\n" + reasons)};
    }
    const int driverSetting = ValidDriverSetting(settings.driver);
    candidate.chosen = Choose(driverSetting, *candidate.transport);
    candidate.writeSpeeds = mmc::ReadWriteSpeeds(*candidate.transport);
    // With no driver maker the candidate has a choice but no driver, and it is still applied.
    if (services_.makeDriver) {
        candidate.driver = services_.makeDriver(*candidate.chosen, *candidate.transport);
        if (!candidate.driver) {
            return {Outcome::TransportKept, app::LangString(app::kTextDriverNotMade)};
        }
    }
    // No step after this returns a failure, so the old recorder is either fully replaced or
    // untouched.
    Drop();
    imageRecorder_ = std::move(candidate.imageRecorder);
    transport_ = std::move(candidate.transport);
    chosen_ = candidate.chosen;
    writeSpeeds_ = std::move(candidate.writeSpeeds);
    driver_ = std::move(candidate.driver);
    // The settings take the transport's selected index, which may differ from the one asked for.
    settings.recorder = transport_->SelectedIndex();
    settings.driver = driverSetting;
    ShowWriters();
    return {Outcome::Applied, {}};
}

bool Recorder::WriteDeviceReport(const app::Settings& settings) const
{
    // Without a transport the report is written with an empty writer list.
    static const std::vector<transport::DeviceRecord> kNoWriters;
    const auto file = services_.paths.DeviceFile();
    const DeviceReportWrite written = discovery::WriteDeviceReport(
        file, transport_ ? transport_->Writers() : kNoWriters, settings.recorder, settings.driver);
    // Only a read-only file is shown to the user; any other failure just returns false.
    if (written == DeviceReportWrite::ReadOnly) {
        services_.presenter.Show(app::LangFormat(app::kTextDeviceListReadOnly, {file.string()}), "",
                                 {app::MessageButtons::Ok, app::MessageIcon::Information});
    }
    return written == DeviceReportWrite::Written;
}

ChosenDriver Recorder::Choose(int driverSetting, transport::ScsiTransport& transport) const
{
    // The choice uses the selected writer's product, the model lists and the mastering feature
    // read over the transport.
    return ChooseDriver(driverSetting, transport.SelectedRecord()->product, services_.models,
                        mmc::ReadMasteringFeature(transport));
}

bool Recorder::MakeDriver(app::Settings& settings)
{
    // The old driver is released before the transport is used for the choice and the speeds, and
    // it stays released when the new one cannot be made.
    driver_.reset();
    // A driver setting outside its range is written back into the settings before the choice.
    settings.driver = ValidDriverSetting(settings.driver);
    chosen_ = Choose(settings.driver, *transport_);
    writeSpeeds_ = mmc::ReadWriteSpeeds(*transport_);
    if (!services_.makeDriver) {
        return true;
    }
    driver_ = services_.makeDriver(*chosen_, *transport_);
    if (!driver_) {
        Inform(app::kTextDriverNotMade);
        return false;
    }
    return true;
}

void Recorder::ShowWriters()
{
    std::vector<std::string> names;
    for (const transport::DeviceRecord& writer : transport_->Writers()) {
        names.push_back(DisplayName(writer));
    }
    services_.view.SetRecorderList(names);
    ShowDevice(*transport_->SelectedRecord());
}

void Recorder::ShowNoWriter()
{
    services_.view.SetRecorderList({});
    services_.view.SetStatusPane(kDevicePane, app::LangString(app::kTextNoWriterFound));
    services_.view.SetStatusPane(kTotalsPane, EmptyTotals());
}

void Recorder::ShowDevice(const transport::DeviceRecord& writer)
{
    services_.view.SetStatusPane(kDevicePane,
                                 app::LangFormat(app::kTextDevice, {WithoutTrailingBlanks(writer.vendor),
                                                                  WithoutTrailingBlanks(writer.product)}));
}

void Recorder::ShowDeviceAgain()
{
    // chosen_ is needed too, so after Drop or after a Setup whose Init failed, the pane says no
    // writer.
    const auto* writer = transport_ ? transport_->SelectedRecord() : nullptr;
    if (writer && chosen_) {
        ShowDevice(*writer);
    } else {
        services_.view.SetStatusPane(kDevicePane, app::LangString(app::kTextNoWriterFound));
    }
}

void Recorder::Inform(app::TextId message)
{
    app::LangMessageBox(services_.presenter, message,
                        {app::MessageButtons::Ok, app::MessageIcon::Information});
}

}  // namespace velomar::drive::discovery
