/*
 * Holds the options pages' built-in English labels and the checks that edited settings must pass
 * before they are stored. A refusal names a field. OptionsFieldName turns that field into its
 * label, taken from the language file or else the built-in text, with markers and colon removed.
 * OptionsFieldControl turns it into the control to focus. The dialog checks with
 * CheckOptionsValues and compares the opened values using ChangesTransport or DriveFieldChanged.
 * It then copies the values into the live settings with CopyPageValues and CopyWriterValues.
 */
#include "app/OptionsValues.h"

#include <array>

#include "app/Localize.h"
#include "app/Texts.h"

namespace velomar::app {
namespace {

// A control's identifier, the language section that relabels it, and its built-in English text.
struct Label {
    int id;
    std::string_view section;
    std::string_view text;
};

// This list is searched linearly by identifier. Every label that FieldLabel can return is listed
// here, which OptionsFieldName relies on.
constexpr std::array kLabels = std::to_array<Label>({
    {kRecorderLabel, kCdWriterPageSection, "Recorder:"},
    {kDriverLabel, kCdWriterPageSection, "Driver:"},
    {kNormalizeRatioLabel, kCdWriterPageSection, "Normalize to:"},
    {kNormalizeAdvanceCheck, kCdWriterPageSection, "Only if volume is higher than"},
    {kMinRatioLabel, kCdWriterPageSection, "And lower than"},
    {kCheckBufferCheck, kCdWriterPageSection, "Check buffer capacity before writting"},
    {kReaderTypeLabel, kCdReaderPageSection, "Type:"},
    {kCdPlayerIniCheck, kCdReaderPageSection, "Enable CDPlayer.ini"},
    {kTempDirLabel, kCdReaderPageSection, "Temporary Output Folder:"},
    {kTempDirBrowse, kCdReaderPageSection, "Browser..."},
    {kSecureReadCheck, kCdReaderPageSection, "&Secure reading: every range read until two reads agree"},
    {kOwnReadOffsetCheck, kCdReaderPageSection, "Use this read &offset instead of the drive's (samples):"},
    {kAccurateRipCheck, kCdReaderPageSection, "Check rips with &AccurateRip"},
    {kAccurateRipUrlLabel, kCdReaderPageSection, "AccurateRip address:"},
    {kServerLabel, kCddbPageSection, "CDDB Server:"},
    {kQueryScriptLabel, kCddbPageSection, "Query Script:"},
    {kEmailLabel, kCddbPageSection, "Email:"},
    {kUseProxyCheck, kCddbPageSection, "Use Proxy"},
    {kProxyServerLabel, kCddbPageSection, "Proxy Server:"},
    {kProxyPortLabel, kCddbPageSection, "Port:"},
    {kBackgroundColourLabel, kMiscPageSection, "Background Color:"},
    {kTextColourLabel, kMiscPageSection, "Text Color:"},
    {kSongNameColourLabel, kMiscPageSection, "Song Name Color:"},
    {kTimeColourLabel, kMiscPageSection, "Time Color:"},
    {kBurnProofCheck, kMiscPageSection, "Enable Burn-Proof"},
    {kUseAspiCheck, kMiscPageSection, "Use the SCSI generic driver (sg) if detected"},
    {kImageRecorderCheck, kMiscPageSection, "List the image recorder after the drives"},
    {kOtherColourButton, kColourWindowSection, "Other..."},
    {kOkButton, kOptionsDialogSection, "OK"},
    {kCancelButton, kOptionsDialogSection, "Cancel"},
});

const Label* FindLabel(int id)
{
    for (const auto& label : kLabels) {
        if (label.id == id) {
            return &label;
        }
    }
    return nullptr;
}

// The label a field is known by: the one before its edit, or its check box.
int FieldLabel(OptionsField field)
{
    // MaxRatio has no label of its own, so it is named by the check box that enables it.
    // UseAspiManager and ImageRecorder are check boxes and name themselves.
    switch (field) {
        case OptionsField::Recorder:
            return kRecorderLabel;
        case OptionsField::Driver:
            return kDriverLabel;
        case OptionsField::NormalizeRatio:
            return kNormalizeRatioLabel;
        case OptionsField::MaxRatio:
            return kNormalizeAdvanceCheck;
        case OptionsField::MinRatio:
            return kMinRatioLabel;
        case OptionsField::TempDir:
            return kTempDirLabel;
        case OptionsField::ProxyPort:
            return kProxyPortLabel;
        case OptionsField::UseAspiManager:
            return kUseAspiCheck;
        case OptionsField::ImageRecorder:
        // Any value not listed above falls through to the image recorder's check box.
        default:
            return kImageRecorderCheck;
    }
}

std::string WithoutMarkers(std::string text)
{
    std::string plain;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // A single "&" is dropped as a key marker. In "&&" the first is kept and the second
        // dropped, so "A&&B" gives "A&B". A "&" at the very end stays.
        if (text[index] == '&' && index + 1 < text.size() && text[index + 1] != '&') {
            continue;
        }
        plain += text[index];
    }
    // Trailing colons and spaces are removed: "Port:" becomes "Port", and "...(samples):" ends in
    // "(samples)".
    while (!plain.empty() && (plain.back() == ':' || plain.back() == ' ')) {
        plain.pop_back();
    }
    return plain;
}

bool IsPercent(int value)
{
    return value >= 1 && value <= 100;
}

OptionsRefusal Refuse(OptionsField field, TextId message)
{
    // The message receives the field's name as its only argument.
    return {field, LangFormat(message, {OptionsFieldName(field)})};
}

}  // namespace

std::string_view BuiltinOptionsLabel(int controlId)
{
    const auto* label = FindLabel(controlId);
    // An unknown identifier gets an empty view.
    return label ? label->text : std::string_view{};
}

std::string OptionsFieldName(OptionsField field)
{
    // This is never null, because each FieldLabel result is an identifier listed in kLabels.
    const auto* label = FindLabel(FieldLabel(field));
    const auto localized = LocalizedControlLabel(label->section, label->id);
    // An empty lookup means the language file has no label, so the built-in English text is used,
    // e.g. "Only if volume is higher than" for MaxRatio.
    return WithoutMarkers(localized.empty() ? std::string(label->text) : localized);
}

int OptionsFieldControl(OptionsField field)
{
    // The two check box fields focus the check box itself. The others focus their edit or combo
    // box rather than its label.
    switch (field) {
        case OptionsField::Recorder:
            return kRecorderCombo;
        case OptionsField::Driver:
            return kDriverCombo;
        case OptionsField::NormalizeRatio:
            return kNormalizeRatioEdit;
        case OptionsField::MaxRatio:
            return kMaxRatioEdit;
        case OptionsField::MinRatio:
            return kMinRatioEdit;
        case OptionsField::TempDir:
            return kTempDirEdit;
        case OptionsField::ProxyPort:
            return kProxyPortEdit;
        case OptionsField::UseAspiManager:
            return kUseAspiCheck;
        case OptionsField::ImageRecorder:
        default:
            return kImageRecorderCheck;
    }
}

std::optional<OptionsRefusal> CheckOptionsValues(const Settings& edited)
{
    // The checks run in a fixed order and the first failure is returned, so one confirmation
    // reports at most one refusal.
    if (!IsPercent(edited.normalizeRatio)) {
        return Refuse(OptionsField::NormalizeRatio, kTextPercentRange);
    }
    // The window's edits are disabled while it is off; what they hold then
    // is never used, and the user could not change it.
    if (edited.normalizeAdvance != 0) {
        if (!IsPercent(edited.maxRatio)) {
            return Refuse(OptionsField::MaxRatio, kTextPercentRange);
        }
        if (!IsPercent(edited.minRatio)) {
            return Refuse(OptionsField::MinRatio, kTextPercentRange);
        }
        // E.g. minRatio 95 and maxRatio 90: the refusal falls on MinRatio, and its text gets both
        // labels and both numbers.
        if (edited.minRatio > edited.maxRatio) {
            return OptionsRefusal{
                OptionsField::MinRatio,
                LangFormat(kTextRatioOrder,
                           {OptionsFieldName(OptionsField::MinRatio), std::int64_t{edited.minRatio},
                            OptionsFieldName(OptionsField::MaxRatio), std::int64_t{edited.maxRatio}})};
        }
    }
    // A relative folder such as "temp" is refused as well as an empty one.
    if (edited.tempDir.empty() || !edited.tempDir.is_absolute()) {
        return Refuse(OptionsField::TempDir, kTextFullPath);
    }
    // The port is checked only while the proxy is on; then 0 or 70000 is refused. With the proxy
    // off, any stored port passes.
    if (edited.cddbProxy != 0 && (edited.cddbProxyPort < 1 || edited.cddbProxyPort > 65535)) {
        return Refuse(OptionsField::ProxyPort, kTextPortRange);
    }
    return std::nullopt;
}

bool ChangesTransport(const Settings& opened, const Settings& edited)
{
    // Only the two transport settings are compared; a new recorder or driver alone is not a
    // transport change.
    return opened.useAspiManager != edited.useAspiManager || opened.imageRecorder != edited.imageRecorder;
}

std::optional<OptionsField> DriveFieldChanged(const Settings& opened, const Settings& edited)
{
    // When several drive fields differ, the first in this order is reported: recorder, driver,
    // transport, image recorder.
    if (opened.recorder != edited.recorder) {
        return OptionsField::Recorder;
    }
    if (opened.driver != edited.driver) {
        return OptionsField::Driver;
    }
    if (opened.useAspiManager != edited.useAspiManager) {
        return OptionsField::UseAspiManager;
    }
    if (opened.imageRecorder != edited.imageRecorder) {
        return OptionsField::ImageRecorder;
    }
    return std::nullopt;
}

void CopyPageValues(const Settings& edited, Settings& live)
{
    // The CD Writer page's recorder, driver and ratio values are left out here; CopyWriterValues
    // carries them.
    live.checkBufferCapacity = edited.checkBufferCapacity;
    live.cdRomType = edited.cdRomType;
    live.cdPlayerIni = edited.cdPlayerIni;
    live.tempDir = edited.tempDir;
    live.secureRead = edited.secureRead;
    live.ownReadOffset = edited.ownReadOffset;
    live.readOffset = edited.readOffset;
    live.accurateRipLookup = edited.accurateRipLookup;
    live.accurateRipUrl = edited.accurateRipUrl;
    live.extractFormat = edited.extractFormat;
    live.cddbServer = edited.cddbServer;
    live.cddbQueryScript = edited.cddbQueryScript;
    live.cddbEmail = edited.cddbEmail;
    live.cddbProxy = edited.cddbProxy;
    live.cddbProxyServer = edited.cddbProxyServer;
    live.cddbProxyPort = edited.cddbProxyPort;
    live.backgroundColor = edited.backgroundColor;
    live.textColor = edited.textColor;
    live.songNameColor = edited.songNameColor;
    live.timeColor = edited.timeColor;
    live.useAspiManager = edited.useAspiManager;
    live.imageRecorder = edited.imageRecorder;
    live.burnProof = edited.burnProof;
}

void CopyWriterValues(const Settings& edited, Settings& live)
{
    // The writer values include NormalizeAdvance, which decides whether the max and min ratios
    // were checked at all.
    live.recorder = edited.recorder;
    live.driver = edited.driver;
    live.normalizeRatio = edited.normalizeRatio;
    live.maxRatio = edited.maxRatio;
    live.minRatio = edited.minRatio;
    live.normalizeAdvance = edited.normalizeAdvance;
}

}  // namespace velomar::app
