#pragma once
// The options dialog's pages without pixels: their language sections, the
// identifiers of their controls, the fields a refusal names, and the checks
// an edited set of settings must pass before any of it takes effect.
#include <optional>
#include <string>
#include <string_view>

#include "app/Settings.h"

namespace velomar::app {

inline constexpr std::string_view kOptionsDialogSection = "OPTIONS_DIALOG";
inline constexpr std::string_view kCdWriterPageSection = "OPTIONS_CDWRITER";
inline constexpr std::string_view kCdReaderPageSection = "OPTIONS_CDREADER";
inline constexpr std::string_view kCddbPageSection = "OPTIONS_CDDB";
inline constexpr std::string_view kMiscPageSection = "OPTIONS_MISC";
inline constexpr std::string_view kColourWindowSection = "COLOR_WINDOW";

// Control identifiers. The labels before edits and combo boxes carry
// identifiers of their own (13xx), so that a language file relabels them too.
enum OptionsControl : int {
    kOkButton = 1,
    kCancelButton = 2,
    // CD Writer
    kRecorderCombo = 1048,
    kDriverCombo = 1049,
    kNormalizeRatioEdit = 1052,
    kNormalizeAdvanceCheck = 1010,
    kMaxRatioEdit = 1054,
    kMinRatioEdit = 1055,
    kCheckBufferCheck = 1182,
    kRecorderLabel = 1300,
    kDriverLabel = 1301,
    kNormalizeRatioLabel = 1302,
    kMinRatioLabel = 1303,
    // CD Reader
    kReaderTypeCombo = 1088,
    kCdPlayerIniCheck = 1089,
    kTempDirEdit = 1090,
    kTempDirBrowse = 1091,
    kReaderTypeLabel = 1305,
    kTempDirLabel = 1306,
    kSecureReadCheck = 1092,
    kOwnReadOffsetCheck = 1093,
    kReadOffsetEdit = 1094,
    kAccurateRipCheck = 1095,
    kAccurateRipUrlEdit = 1096,
    kAccurateRipUrlLabel = 1316,
    // CDDB
    kServerCombo = 1082,
    kQueryScriptEdit = 1083,
    kUseProxyCheck = 1084,
    kProxyServerEdit = 1085,
    kProxyPortEdit = 1086,
    kEmailEdit = 1087,
    kServerLabel = 1307,
    kQueryScriptLabel = 1308,
    kEmailLabel = 1309,
    kProxyServerLabel = 1310,
    kProxyPortLabel = 1311,
    // Misc.
    kBackgroundColourButton = 1125,
    kTextColourButton = 1126,
    kSongNameColourButton = 1127,
    kTimeColourButton = 1128,
    kUseAspiCheck = 1129,
    kBurnProofCheck = 1179,
    kImageRecorderCheck = 1190,
    kBackgroundColourLabel = 1312,
    kTextColourLabel = 1313,
    kSongNameColourLabel = 1314,
    kTimeColourLabel = 1315,
    // Colour palette window: the twenty cells are 5101 to 5120
    kFirstColourCell = 5101,
    kOtherColourButton = 5121,
};

// The built-in English label of a control, as the page shows it.
std::string_view BuiltinOptionsLabel(int controlId);

// What a refusal can name.
enum class OptionsField {
    Recorder,
    Driver,
    NormalizeRatio,
    MaxRatio,
    MinRatio,
    TempDir,
    ProxyPort,
    UseAspiManager,
    ImageRecorder,
};

// The field's label in the current language, without its key marker and colon.
std::string OptionsFieldName(OptionsField field);
// The control that holds the field, which gets the focus after a refusal.
int OptionsFieldControl(OptionsField field);

struct OptionsRefusal {
    OptionsField field;
    std::string text;
};

// The first value of the edited settings that may not be stored: a percent
// outside 1 to 100, "minRatio" above "maxRatio" while the window applies, a
// "TempDir" that is empty or not a full path, a proxy port outside 1 to
// 65535 while the proxy is used.
std::optional<OptionsRefusal> CheckOptionsValues(const Settings& edited);

// Whether the edit asks for a new transport (UseASPIManager, the image
// recorder), and whether it touches the drive at all (a new transport,
// recorder or writer mode): such a change waits until the drive is idle.
bool ChangesTransport(const Settings& opened, const Settings& edited);
std::optional<OptionsField> DriveFieldChanged(const Settings& opened, const Settings& edited);

// The pages' own values: each page stores these when it applies. The CD
// Writer page stores "CheckBufferCapacity" at once; its other values are
// copied later by CopyWriterValues, in their turn.
void CopyPageValues(const Settings& edited, Settings& live);
void CopyWriterValues(const Settings& edited, Settings& live);

// The palette window's twenty cells (commands 5101 to 5120) as 0x00BBGGRR:
// the static colours of the standard system palette.
inline constexpr int kPaletteColours[20] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The preset CDDB servers the page offers: the default first.
inline constexpr std::string_view kCddbServers[] = {
    "gnudb.gnudb.org",        "gnudb.org", "www.gnudb.org", "freedb.dbpoweramp.com", "freedb.freac.org",
    "freedb.musicbrainz.org", "localhost",
};

}  // namespace velomar::app
