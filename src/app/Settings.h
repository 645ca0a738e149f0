#pragma once
// The program's settings: one INI file in the program folder, read once at
// start and written back at exit and when the options are confirmed. While
// the program runs, the values live here and nobody else touches the file.
#include "platform/AppPaths.h"

#include <filesystem>
#include <string>

namespace velomar::app {

// The largest read offset a user may enter, either way: ten sectors.
inline constexpr int kMaxReadOffsetSamples = 5880;

// Colours are stored as 0x00BBGGRR integers.
struct Settings {
    // GENERAL
    int recorder = 0;
    int driver = 0;
    int normalizeAdvance = 1;
    int normalizeRatio = 97;
    int maxRatio = 99;
    int minRatio = 90;
    int burnSpeed = 2;
    int burnSpeedKb = 0;  // a speed of the recorder's own list, kB/s; 0: BurnSpeed
    int normalize = 1;
    // MISC: how a normalized burn levels its tracks: 0 each by its peak,
    // 1 each to the loudness target, 2 the whole disc to it with one gain
    // (so the album's dynamics stay).
    int normalizeMode = 0;
    int loudnessTarget = -18;  // LUFS, ReplayGain 2.0's reference level
    int useReplayGain = 1;     // a file's ReplayGain tags stand for a measure
    int simulate = 1;
    int cdReader = 0;
    std::filesystem::path sourcePath;
    std::string replaceStr1 = "_";
    // MISC colours of the track list
    int backgroundColor = 15204327;
    int textColor = 6834182;
    // CDDB
    std::string cddbServer = "gnudb.gnudb.org";
    std::string cddbQueryScript = "/~cddb/cddb.cgi";
    std::string cddbEmail = "user@localhost";
    int cddbProxy = 0;
    std::string cddbProxyServer;
    int cddbProxyPort = 80;
    // Reader
    int cdRomType = 0;
    int cdPlayerIni = 1;
    std::filesystem::path tempDir;
    int extractFormat = 0;  // what extraction writes: 0 WAV, 1 FLAC
    // Read every range until two reads agree, the drive's cache defeated
    // between them.
    int secureRead = 1;
    // A read offset (samples, the AccurateRip drive list's sign) entered by
    // the user, used instead of the one kept for the drive when set.
    int ownReadOffset = 0;
    int readOffset = 0;
    // AccurateRip: whether a rip is checked against the database, and the
    // database's address (a folder holding the dBAR files).
    int accurateRipLookup = 1;
    std::string accurateRipUrl = "http://www.accuraterip.com/accuraterip/";
    // Window
    int maximized = 1;
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 800;
    int windowHeight = 520;
    int titleWidth = 150;
    int artistWidth = 120;
    int albumWidth = 120;
    int lengthWidth = 100;
    int locationWidth = 250;
    // Player
    int playerX = 500;
    int playerY = 370;
    // Misc
    int splitX = 255;
    int searchPanel = 1;
    int songNameColor = 16443596;
    int timeColor = 8301306;
    int useAspiManager = 0;
    int retryTimes = 5;
    int mp3DecoderWatchDog = 409600;
    int burnProof = 0;
    int checkBufferCapacity = 0;
    int listFile = 1;
    int forceCdText = 0;
    // The saved CD-Text choice and the working one the burn dialog changes;
    // saving copies the working value into the saved one.
    int writeCdText = 0;
    int writeCdTextWorking = 0;
    std::filesystem::path language;
    std::filesystem::path skin;
    std::filesystem::path helpFile;
    std::string albumTitle = "Made with Velomar";
    std::string albumArtist = "Velomar";
    // The image recorder: listed after the real drives while on; its
    // finished images go to the image folder (empty: the default folder).
    int imageRecorder = 1;
    std::filesystem::path imageFolder;
    // The real recorder's ways the image recorder takes on (drive/emulated/
    // DriveProfile.h); a name it does not know reads as "strict".
    std::string imageRecorderProfile = "strict";
    // Read the disc back after a burn and compare it with what was sent.
    int verifyAfterBurn = 0;
    // Every command sent to any drive is written to this file; empty: none.
    std::filesystem::path scsiTrace;
    // The update check's web site; empty for the program's own. Read, never
    // written back: it is for tests and mirrors.
    std::string updateSite;
};

inline constexpr int kMinimumWatchDog = 409600;

// The values that hold before the settings file is read.
Settings BuiltinSettings(const platform::AppPaths& paths);

// Reads every key in order (missing keys take their defaults), applies the
// clamps, and makes the temporary folder before its key is read.
Settings LoadSettings(const platform::AppPaths& paths);

// Writes every saved key back in one atomic replacement of the file.
// Returns false when the file could not be written (the old one is kept).
bool SaveSettings(Settings& settings, const platform::AppPaths& paths);

std::filesystem::path SettingsPath(const platform::AppPaths& paths);

}  // namespace velomar::app
