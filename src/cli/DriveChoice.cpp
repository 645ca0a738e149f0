/*
 * Turns a command's drive options into a DriveChoice and opens the drive it names.
 * TakeDriveArguments takes the options and their values out of the arguments, leaves the rest in
 * order for the command, and checks which options may go together. OpenDrive then goes one of two
 * ways: with --image the image recorder is configured in full before a transport is made and
 * started for it alone, otherwise every drive is enumerated and --device or the settings select
 * one. ListDrives enumerates the same way without choosing a drive. Every enumerating transport
 * shares the one presenter Terminal() returns.
 */
#include "cli/DriveChoice.h"

#include "cli/TerminalPresenter.h"

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/DeviceProblems.h"
#include "drive/discovery/DisplayName.h"
#include "drive/discovery/DriveTransport.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace velomar::cli {
namespace {

using drive::emulated::DiscPreset;

// The transports keep their presenter for later enumerations: it lives as
// long as the program. Their messages only inform, so nobody is asked.
app::MessageBoxPresenter& Terminal()
{
    // A function-local static, built on first use and kept until the program ends, so the pointer
    // handed to each transport stays valid.
    static TerminalPresenter messages(false);
    return messages;
}

// The whole text must be a non-negative decimal number: "7" gives 7, while "7x", "", "+7" and "-1"
// give nullopt.
std::optional<int> DeviceNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || number < 0) {
        return std::nullopt;
    }
    return number;
}

// Only these exact lowercase names are accepted.
std::optional<DiscPreset> MediaKind(std::string_view text)
{
    if (text == "cdr80") {
        return DiscPreset::BlankCdR80;
    }
    if (text == "cdr74") {
        return DiscPreset::BlankCdR74;
    }
    if (text == "cdr71") {
        return DiscPreset::BlankCdR71;
    }
    if (text == "cdrw") {
        return DiscPreset::BlankCdRw;
    }
    if (text == "cdrw-written") {
        return DiscPreset::WrittenCdRw;
    }
    return std::nullopt;
}

// Same rules as DeviceNumber, for a 32-bit sector number; the empty check makes the refusal of ""
// explicit.
std::optional<std::int32_t> SectorNumber(std::string_view text)
{
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || number < 0) {
        return std::nullopt;
    }
    return number;
}

// "FIRST-LAST:always" or "FIRST-LAST:flaky".
std::optional<drive::emulated::ReadFault> ReadFaultOf(std::string_view value)
{
    const std::size_t colon = value.find(':');
    const std::size_t dash = value.find('-');
    if (colon == std::string_view::npos || dash == std::string_view::npos || dash > colon) {
        return std::nullopt;
    }
    const auto first = SectorNumber(value.substr(0, dash));
    const auto last = SectorNumber(value.substr(dash + 1, colon - dash - 1));
    const std::string_view kind = value.substr(colon + 1);
    if (!first || !last || *first > *last || (kind != "always" && kind != "flaky")) {
        return std::nullopt;
    }
    return drive::emulated::ReadFault{
        *first, *last, kind == "always" ? drive::emulated::ReadFaultKind::Always : drive::emulated::ReadFaultKind::Flaky};
}

// Reads the value of one drive option into the choice; the complaint when
// the value is not one.
std::string TakeValue(std::string_view option, std::string_view value, DriveChoice& choice)
{
    if (option == "--device") {
        choice.device = DeviceNumber(value);
        return choice.device ? "" : "--device needs a drive number from 'velomar-cli devices'";
    }
    if (option == "--image") {
        choice.image = std::filesystem::path(value);
        return value.empty() ? "--image needs a file name" : "";
    }
    // Unlike the sector and device numbers, these two accept negative values, since a negative
    // read offset reads early.
    if (option == "--read-back-fault" || option == "--read-offset") {
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || error != std::errc{} || end != value.data() + value.size()) {
            return std::string(option) + " needs a whole number";
        }
        (option == "--read-offset" ? choice.readOffset : choice.readBackFault) = number;
        return "";
    }
    if (option == "--read-fault") {
        const auto fault = ReadFaultOf(value);
        if (fault) {
            choice.readFaults.push_back(*fault);
        }
        return fault ? "" : "--read-fault takes FIRST-LAST:always or FIRST-LAST:flaky (sector numbers)";
    }
    if (option == "--drive-profile") {
        choice.profile = drive::emulated::ProfileNamed(value);
        return choice.profile ? "" : "--drive-profile takes " + drive::emulated::ProfileNames();
    }
    choice.media = MediaKind(value);
    return choice.media ? "" : "--media takes cdr80, cdr74, cdr71, cdrw or cdrw-written";
}

struct ImageTarget {
    std::filesystem::path folder;
    std::string name;
};

// PATH names NAME.bin and its companions; any of their extensions may be given.
ImageTarget ImageTargetOf(const std::filesystem::path& path)
{
    const std::string extension = platform::ToLowerAscii(path.extension().string());
    const bool companion =
        extension == ".bin" || extension == ".cue" || extension == ".cdt" || extension == ".sub";
    ImageTarget target{path.parent_path(), companion ? path.stem().string() : path.filename().string()};
    std::error_code ignored;
    target.folder = std::filesystem::absolute(target.folder.empty() ? "." : target.folder, ignored);
    return target;
}

// Appends the problem on its own line only when there is one.
std::string WithProblem(std::string text, const std::string& problem)
{
    return problem.empty() ? text : text + "\n" + problem;
}

// The transport stays null, so the result tests false.
OpenedDrive Failed(std::string error)
{
    OpenedDrive opened;
    opened.error = std::move(error);
    return opened;
}

OpenedDrive OpenImage(const DriveChoice& choice, DriveUse use, const app::Settings& settings)
{
    // The recorder is given its disc first, cdr80 when --media was not given, then every testing
    // option before any transport sees it.
    auto recorder =
        drive::discovery::MakeImageRecorder(settings, choice.media.value_or(DiscPreset::BlankCdR80));
    if (choice.profile) {
        recorder->SetProfile(*choice.profile);
    }
    if (choice.readBackFault) {
        recorder->AlterOnReadBack(*choice.readBackFault);
    }
    if (choice.readOffset) {
        recorder->SetReadOffset(*choice.readOffset);
    }
    for (const drive::emulated::ReadFault& fault : choice.readFaults) {
        recorder->AddReadFault(fault);
    }
    if (use == DriveUse::Burn) {
        const ImageTarget target = ImageTargetOf(*choice.image);
        // A path such as "dir/" has an empty filename, and ".." or "." name no image, so these are
        // refused before the folder and name are set.
        if (target.name.empty() || target.name == "." || target.name == "..") {
            return Failed(app::LangFormat(app::kTextImageNeedsName, {choice.image->string()}));
        }
        recorder->SetImageFolder(target.folder);
        recorder->SetImageName(target.name);
    } else {
        // A loaded image brings its own disc, so choosing a blank one is refused.
        if (choice.media) {
            return Failed("--media chooses a blank disc; it cannot go with an image to read");
        }
        const std::string problem = recorder->LoadImage(*choice.image);
        if (!problem.empty()) {
            return Failed(problem);
        }
    }
    OpenedDrive opened;
    opened.transport = drive::discovery::MakeImageRecorderTransport(settings, recorder);
    // The image recorder is the only drive on this transport, hence index 0; the transport's own
    // problem follows the message when it has one.
    if (!opened.transport->Init(0, use == DriveUse::Burn)) {
        return Failed(WithProblem(app::LangString(app::kTextNoDrive), opened.transport->LastProblem()));
    }
    opened.imageRecorder = std::move(recorder);
    return opened;
}

// The index within the writer list of drive `number` of the list of all.
int WriterIndexOf(const std::vector<drive::transport::DeviceRecord>& all, std::size_t number)
{
    int index = 0;
    for (std::size_t i = 0; i < number; ++i) {
        index += all[i].writer ? 1 : 0;
    }
    return index;
}

// Burning judges by the writer list and reading by the list of all drives. When that list is empty
// the specific message comes first, followed by any device problems; when drives exist but none
// could be selected, the problems alone are shown, or the generic message if there are none.
std::string NothingToOpen(const drive::transport::ScsiTransport& transport, DriveUse use)
{
    const std::string problems = drive::discovery::DeviceProblems(transport);
    const bool noDrive = use == DriveUse::Burn ? transport.Writers().empty() : transport.AllDevices().empty();
    if (noDrive) {
        return WithProblem(
            app::LangString(use == DriveUse::Burn ? app::kTextNoWriterForCommand : app::kTextNoDrive),
            problems);
    }
    return problems.empty() ? app::LangString(app::kTextNoDrive) : problems;
}

OpenedDrive OpenListedDrive(const DriveChoice& choice, DriveUse use, const app::Settings& settings)
{
    const bool writers = use == DriveUse::Burn;
    // The image recorder is built only while the settings list it, so that the transport can
    // enumerate it among the real drives.
    auto recorder = settings.imageRecorder != 0 ? drive::discovery::MakeImageRecorder(
                                                      settings, choice.media.value_or(DiscPreset::BlankCdR80))
                                                : nullptr;
    OpenedDrive opened;
    opened.transport = drive::discovery::MakeDriveTransport(settings, recorder, &Terminal());
    auto& transport = *opened.transport;
    const int index = writers ? settings.recorder : settings.cdReader;
    // With --device, Init starts at index 0 only to enumerate; its selection is replaced by the
    // Select below, which decides the outcome.
    bool selected = transport.Init(choice.device ? 0 : index, writers);
    if (choice.device) {
        const auto& all = transport.AllDevices();
        const auto number = static_cast<std::size_t>(*choice.device);
        if (number >= all.size()) {
            return Failed(app::LangFormat(app::kTextNoSuchDrive, {static_cast<std::int64_t>(number)}));
        }
        if (writers && !all[number].writer) {
            return Failed(app::LangFormat(
                app::kTextDriveCannotWrite,
                {static_cast<std::int64_t>(number), drive::discovery::ShortName(all[number])}));
        }
        // Select counts writers when burning, so the number from the list of all drives is
        // converted first.
        selected = transport.Select(writers ? WriterIndexOf(all, number) : *choice.device);
    }
    if (!selected) {
        return Failed(NothingToOpen(transport, use));
    }
    const bool onImageRecorder = drive::discovery::IsImageRecorder(opened.Record());
    // --media is checked only after selection, because only then is it known whether the chosen
    // drive is the image recorder; it may have been reached through the settings without --device.
    if (choice.media && !onImageRecorder) {
        return Failed("--media chooses the disc of the image recorder, and the chosen drive is not it");
    }
    if (onImageRecorder) {
        // The recorder is kept only when it is the selected drive, so the command does not drive
        // it otherwise.
        opened.imageRecorder = std::move(recorder);
    }
    return opened;
}

}  // namespace

// Seven options take the argument after them as their value; every other argument is kept in rest
// in its order. The loop stops at the first error, and the combination checks run only when there
// was none, so one message is reported. --media is not checked here against --device;
// OpenListedDrive checks it once the drive is known.
DriveArguments TakeDriveArguments(std::span<const std::string_view> args)
{
    DriveArguments taken;
    for (std::size_t i = 0; i < args.size() && taken.error.empty(); ++i) {
        const std::string_view arg = args[i];
        if (arg != "--device" && arg != "--image" && arg != "--media" && arg != "--drive-profile" &&
            arg != "--read-back-fault" && arg != "--read-offset" && arg != "--read-fault") {
            taken.rest.push_back(arg);
        } else if (i + 1 >= args.size()) {
            taken.error = std::string(arg) + " needs a value";
        } else {
            taken.error = TakeValue(arg, args[++i], taken.choice);
        }
    }
    if (taken.error.empty() && taken.choice.device && taken.choice.image) {
        taken.error = "--device and --image exclude each other";
    }
    if (taken.error.empty() && taken.choice.profile && !taken.choice.image) {
        taken.error = "--drive-profile goes with --image";
    }
    if (taken.error.empty() &&
        (taken.choice.readBackFault || taken.choice.readOffset || !taken.choice.readFaults.empty()) &&
        !taken.choice.image) {
        taken.error = "--read-back-fault, --read-offset and --read-fault go with --image";
    }
    return taken;
}

OpenedDrive OpenDrive(const DriveChoice& choice, DriveUse use, const app::Settings& settings)
{
    return choice.image ? OpenImage(choice, use, settings) : OpenListedDrive(choice, use, settings);
}

// Init enumerates all drives starting at index 0 for reading; its result is not used here, and
// RunDevices decides from the device list whether anything was found.
ListedDrives ListDrives(const app::Settings& settings)
{
    ListedDrives listed;
    if (settings.imageRecorder != 0) {
        listed.imageRecorder = drive::discovery::MakeImageRecorder(settings);
    }
    listed.transport = drive::discovery::MakeDriveTransport(settings, listed.imageRecorder, &Terminal());
    listed.transport->Init(0, false);
    return listed;
}

}  // namespace velomar::cli
