/*
 * Declares every stored setting as one table entry. An entry holds its INI section and key, the
 * Settings member it fills, and a default. For numbers the default is a plain value; for text it
 * is a function of the program's folders. An entry may also carry a clamp applied after reading.
 * Number, Text and Path build entries with the defaults most keys share, and LoadSettings and
 * SaveSettings walk the table in its order. TextLimitBytes turns each key's limit class into the
 * byte count its read may take.
 */
#include "app/SettingsKeys.h"

#include "platform/DefaultImageFolder.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>

namespace velomar::app {
namespace {

// E.g. a window position of -5 read from the file becomes 0.
int NotBelowZero(int value) { return value < 0 ? 0 : value; }
// Real drives' offsets lie within a few thousand samples; ten sectors is far
// beyond any, and keeps a mistyped value from reading half the disc aside.
int ReadOffsetRange(int value) { return std::clamp(value, -kMaxReadOffsetSamples, kMaxReadOffsetSamples); }
// A zero or negative width falls back to 800, the struct's default.
int WidthOrDefault(int value) { return value < 1 ? 800 : value; }
// The same rule applies to the height, which falls back to 520.
int HeightOrDefault(int value) { return value < 1 ? 520 : value; }
// A retry count below 1 becomes 5, the default.
int RetriesOrDefault(int value) { return value < 1 ? 5 : value; }
// Any smaller value is raised to kMinimumWatchDog, e.g. 100000 becomes 409600; larger values stay.
int AtLeastMinimumWatchDog(int value) { return value < kMinimumWatchDog ? kMinimumWatchDog : value; }
// The options dialog takes 1 to 100 for a ratio and 1 to 65535 for a port;
// the file is held to the same, so an edited file cannot make a gain clip.
int Percent(int value) { return std::clamp(value, 1, 100); }
// Out-of-range ports are pulled to the nearest end: 0 becomes 1 and 70000 becomes 65535.
int Port(int value) { return std::clamp(value, 1, 65535); }
// Any value but 1 reads as 0, so 2 or -1 also gives WAV.
int WavOrFlac(int value) { return value == 1 ? 1 : 0; }
// Unlike a clamp, an out-of-range mode such as 3 resets to 0 rather than to 2.
int NormalizeModeRange(int value) { return value >= 0 && value <= 2 ? value : 0; }
// Quieter than -30 LUFS nobody masters a CD; louder than -5 every track
// would be held back by its peaks anyway.
int LoudnessRange(int value) { return std::clamp(value, -30, -5); }

// The default-text providers take the program's folders so that path defaults can be built from
// them; the fixed ones ignore the argument.
std::string Empty(const platform::AppPaths&) { return {}; }
std::string Underscore(const platform::AppPaths&) { return "_"; }
std::string CddbServer(const platform::AppPaths&) { return "gnudb.gnudb.org"; }
std::string CddbScript(const platform::AppPaths&) { return "/~cddb/cddb.cgi"; }
std::string CddbEmail(const platform::AppPaths&) { return "user@localhost"; }
// Gives the temporary folder with a trailing separator, as BuiltinSettings does.
std::string TempFolder(const platform::AppPaths& paths) { return (paths.DefaultTempFolder() / "").string(); }
std::string LanguageFile(const platform::AppPaths& paths) { return (paths.LanguageFolder() / "lang_eng.ini").string(); }
std::string SkinFile(const platform::AppPaths& paths) { return (paths.SkinFolder() / "marble.ini").string(); }
// The language and help defaults name the English files, matching BuiltinSettings.
std::string HelpFile(const platform::AppPaths& paths) { return (paths.HelpFolder() / "lang_eng.html").string(); }
std::string AlbumTitle(const platform::AppPaths&) { return "Made with Velomar"; }
std::string AlbumArtist(const platform::AppPaths&) { return "Velomar"; }
// The image folder's default comes from the platform's DefaultImageFolder, not from the program's
// folders.
std::string ImageFolder(const platform::AppPaths&) { return platform::DefaultImageFolder().string(); }
std::string StrictProfile(const platform::AppPaths&) { return "strict"; }
std::string AccurateRipSite(const platform::AppPaths&) { return "http://www.accuraterip.com/accuraterip/"; }

// Number keys carry no text default, and the limit class they hold is not used by the integer
// read. Unless told otherwise, the key is saved and unclamped.
SettingKey Number(std::string_view section, std::string_view key, int Settings::*field, int defaultNumber,
                  int (*clamp)(int) = nullptr, bool saved = true)
{
    return SettingKey{section, key, field, defaultNumber, nullptr, clamp, saved, TextLimit::Buffer};
}

// Text keys are always saved and never clamped.
SettingKey Text(std::string_view section, std::string_view key, std::string Settings::*field,
                std::string (*defaultText)(const platform::AppPaths&), TextLimit limit = TextLimit::Buffer)
{
    return SettingKey{section, key, field, 0, defaultText, nullptr, true, limit};
}

// Path keys read with the Path limit of 64 KiB.
SettingKey Path(std::string_view section, std::string_view key, std::filesystem::path Settings::*field,
                std::string (*defaultText)(const platform::AppPaths&), bool saved = true)
{
    return SettingKey{section, key, field, 0, defaultText, nullptr, saved, TextLimit::Path};
}

// LoadSettings reads and SaveSettings writes in this order. For every field listed here, a key
// missing from the file takes the default given in this table, not the struct's initializer.
// UpdateSite is built by hand because Text always marks a key saved; it reads with the Path limit
// and is never written.
const std::array kKeys = {
    Number("GENERAL", "recorder", &Settings::recorder, 0),
    Number("GENERAL", "driver", &Settings::driver, 0),
    Number("GENERAL", "NormalizeAdvance", &Settings::normalizeAdvance, 1),
    Number("GENERAL", "normalizeRatio", &Settings::normalizeRatio, 97, Percent),
    Number("GENERAL", "maxRatio", &Settings::maxRatio, 99, Percent),
    Number("GENERAL", "minRatio", &Settings::minRatio, 90, Percent),
    Number("GENERAL", "BurnSpeed", &Settings::burnSpeed, 2),
    Number("GENERAL", "BurnSpeedKb", &Settings::burnSpeedKb, 0),
    Number("GENERAL", "bNormalize", &Settings::normalize, 1),
    Number("GENERAL", "bSimulate", &Settings::simulate, 0),
    Number("GENERAL", "nCDReader", &Settings::cdReader, 0),
    Path("GENERAL", "SourcePath", &Settings::sourcePath, Empty),
    Text("GENERAL", "replaceStr1", &Settings::replaceStr1, Underscore),
    Number("MISC", "BackgroundColor", &Settings::backgroundColor, 15204327),
    Number("MISC", "textColor", &Settings::textColor, 6834182),
    Text("CDDB", "Server", &Settings::cddbServer, CddbServer),
    Text("CDDB", "QueryScript", &Settings::cddbQueryScript, CddbScript),
    Text("CDDB", "Email", &Settings::cddbEmail, CddbEmail),
    Number("CDDB", "bProxy", &Settings::cddbProxy, 0),
    Text("CDDB", "ProxyServer", &Settings::cddbProxyServer, Empty),
    Number("CDDB", "ProxyPort", &Settings::cddbProxyPort, 80, Port),
    Number("Reader", "CDRomType", &Settings::cdRomType, 0),
    Number("Reader", "CDPlayerINI", &Settings::cdPlayerIni, 1),
    Path("Reader", "TempDir", &Settings::tempDir, TempFolder),
    Number("Reader", "ExtractFormat", &Settings::extractFormat, 0, WavOrFlac),
    Number("Reader", "SecureRead", &Settings::secureRead, 1),
    Number("Reader", "OwnReadOffset", &Settings::ownReadOffset, 0),
    Number("Reader", "ReadOffset", &Settings::readOffset, 0, ReadOffsetRange),
    Number("AccurateRip", "Lookup", &Settings::accurateRipLookup, 1),
    Text("AccurateRip", "Url", &Settings::accurateRipUrl, AccurateRipSite, TextLimit::Path),
    Number("Window", "bMaximized", &Settings::maximized, 1),
    Number("Window", "x", &Settings::windowX, 0, NotBelowZero),
    Number("Window", "y", &Settings::windowY, 0, NotBelowZero),
    Number("Window", "width", &Settings::windowWidth, 800, WidthOrDefault),
    Number("Window", "height", &Settings::windowHeight, 520, HeightOrDefault),
    Number("Window", "TitleWidth", &Settings::titleWidth, 150),
    Number("Window", "ArtistWidth", &Settings::artistWidth, 120),
    Number("Window", "AlbumWidth", &Settings::albumWidth, 120),
    Number("Window", "LengthWidth", &Settings::lengthWidth, 100),
    Number("Window", "LocationWidth", &Settings::locationWidth, 250),
    Number("Player", "x", &Settings::playerX, 500),
    Number("Player", "y", &Settings::playerY, 370),
    Number("Misc", "SplitX", &Settings::splitX, 255),
    Number("Misc", "SearchPanel", &Settings::searchPanel, 1),
    Number("MISC", "songNameColor", &Settings::songNameColor, 16443596),
    Number("MISC", "timeColor", &Settings::timeColor, 8301306),
    Number("Misc", "UseASPIManager", &Settings::useAspiManager, 0),
    Number("MISC", "RetryTimes", &Settings::retryTimes, 5, RetriesOrDefault, false),
    Number("MISC", "MP3DecoderWatchDog", &Settings::mp3DecoderWatchDog, kMinimumWatchDog, AtLeastMinimumWatchDog),
    Number("MISC", "BurnProof", &Settings::burnProof, 0),
    Number("MISC", "CheckBufferCapacity", &Settings::checkBufferCapacity, 0),
    Number("MISC", "ListFile", &Settings::listFile, 1),
    Number("MISC", "ForceCDText", &Settings::forceCdText, 0),
    Number("MISC", "NormalizeMode", &Settings::normalizeMode, 0, NormalizeModeRange),
    Number("MISC", "LoudnessTarget", &Settings::loudnessTarget, -18, LoudnessRange),
    Number("MISC", "UseReplayGain", &Settings::useReplayGain, 1),
    Number("MISC", "bWriteCDText", &Settings::writeCdText, 0),
    Path("MISC", "Language", &Settings::language, LanguageFile),
    Path("MISC", "Skin", &Settings::skin, SkinFile),
    Path("MISC", "HelpFile", &Settings::helpFile, HelpFile, false),
    Text("MISC", "AlbumTitle", &Settings::albumTitle, AlbumTitle, TextLimit::TitleField),
    Text("MISC", "AlbumArtist", &Settings::albumArtist, AlbumArtist, TextLimit::TitleField),
    Number("Misc", "ImageRecorder", &Settings::imageRecorder, 1),
    Path("Misc", "ImageFolder", &Settings::imageFolder, ImageFolder),
    Text("Misc", "ImageRecorderProfile", &Settings::imageRecorderProfile, StrictProfile),
    Number("MISC", "VerifyAfterBurn", &Settings::verifyAfterBurn, 0),
    Path("Misc", "ScsiTrace", &Settings::scsiTrace, Empty),
    SettingKey{"Misc", "UpdateSite", &Settings::updateSite, 0, Empty, nullptr, false, TextLimit::Path},
};

}  // namespace

std::span<const SettingKey> SettingKeys()
{
    // The span views a namespace-scope array, so it stays valid for the whole run.
    return kKeys;
}

std::size_t TextLimitBytes(TextLimit limit)
{
    // TitleField maps to platform::kTextFieldLimit, Path to 65536, and Buffer or any other value
    // to 1023; ReadKey then asks for one byte more.
    switch (limit) {
    case TextLimit::TitleField:
        return platform::kTextFieldLimit;
    case TextLimit::Path:
        return 64 * 1024;
    case TextLimit::Buffer:
    default:
        return 1023;
    }
}

}  // namespace velomar::app
