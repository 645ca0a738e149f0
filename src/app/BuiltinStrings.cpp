#include "app/BuiltinStrings.h"

#include <algorithm>
#include <array>

namespace velomar::app {

namespace {

// The English texts are the program's own words, kept as they always stood
// (quirks included): language files override them by number.
constexpr std::array kStrings = std::to_array<BuiltinString>({
    // System menu
    {101, "&About..."},

    // Recorder driver steps
    {109, "Error while selecting CDRW-ROM speed. "},
    {110, "Error while get session info."},
    {111, "Create cue sheet error."},
    {112, "Error while setting cue sheet."},
    {113, "Error while writing lead-out"},
    {114, "Error while writing lead-in."},
    {115, "Error while writing data to CDR. Please select a slower writing speed to retry."},
    {116, "Error while setting writing parameter."},

    // Adding files (log window lines)
    {119, "Can't open file %s.\n"},
    {120, "Read file %s error.\n"},
    {121, "Wave format of file %s is not supported. Must in 44100Hz, 16 bits, stereo format."},
    {125, "File format of file %s is not supported.\n"},

    // Track format texts
    {128, "%dhz, 16 Bits,  Stereo"},
    {129, "MPEG Info:"},
    {130, "PCM Info:"},

    // CD layout files and clipboard
    {132, "Error while create file %s.\n"},
    {133, "The CD layout is modified. Do you want to save it?"},
    {135, "Successfully copy the TOC to clipboard."},

    // Main window commands
    {136, "Error because the CDR/W driver can't be correctly initalized."},
    {137, "Can't open a volume control program (pavucontrol, or alsamixer in a terminal)."},

    // Drive access and recorder set-up
    {138, "The SCSI generic driver (sg) is not available. Please load it first."},
    {139, "SCSI Error : Can't send commands through the SCSI generic driver."},
    {140, "SCSI Error while asking the SCSI generic driver for its devices."},
    {141, "Error while get CD-ROM list."},
    {142, "No CD-Writer is found  in this machine."},
    {143, "Error while creating the SCSI driver."},
    {144, "Error while new CDRDriver."},

    // Options dialog
    {153, "Options"},

    // Burn dialog: disc checks
    {156, "&Close"},
    {157, "Error while getting disc information."},
    {158, "Please insert a blank CDR."},
    {159, "Error: The internal driver is not correctly initialized."},
    {160, "The CD-ROM is not ready.  Please insert a blank CD-R."},
    {161, "The CD-ROM is still busy, will you exit anyway?"},

    // ID3 tags
    {162, "Error while reading the ID3 tag."},
    {163, "Error while writing the ID3 tag."},

    // Burn dialog: progress and results
    {164, "Total Tracks : %d\nTotal Length : %02d:%02d\nTime Elapsed: %02d:%02d"},
    {165, "Can't change the options now because current device is still busy. Please try later."},
    {166, "Flushing Cache..."},
    {167, "Sending cue sheet"},
    {168, "Property"},
    {169, "Please wait..."},
    {172, "The audio CD is burned successfully!"},
    {173, "The test of burning audio CD is passed successfully."},

    // Main window status bar
    {175, "Total Tracks:%d  Total Length: %02d:%02d"},
    {176, "Device: %s  %s"},
    {177, "No CD-Writer is Found"},
    {178, "This command can't be executed because no CD-Writer is found."},
    {179, "Statusbar is not created!"},

    // CD layout: title, sizes, table of contents, disc usage bar
    {181, "New CD Layout"},
    {182, "%d Bytes"},
    {183, "Unknown Artist - %s"},
    {184, "%02d  Unknown Artist - %s  [%02d:%02d]"},
    {185, "%d min"},
    {186, "VBR %dkbit\t%dframes\n"},
    {187, "%dkbit\t\t%dframes\n"},
    {188, "%dHz\t\t%s"},

    // Track list columns
    {189, "Title"},
    {190, "Artist"},
    {191, "Album"},
    {192, "Length"},

    // Toolbar labels
    {193, "New"},
    {194, "Open"},
    {195, "Save"},
    {196, "Add"},
    {197, "Delete"},
    {198, "Move Up"},
    {199, "Move Down"},
    {200, "Play"},
    {201, "Property"},
    {202, "Burn Now!"},

    // Track list popup menu
    {203, "Play"},
    {204, "Add File(s)..."},
    {205, "Delete"},
    {206, "Clear Search Result"},
    {207, "Move Up"},
    {208, "Move Down"},
    {209, "Property"},

    // Track list columns
    {210, "Location"},

    // Disc capacity
    {213, "The CD-R disc space is not enough to burn all the songs. Please delete some entries."},
    {214,
     "The total length is longer than the standard CD-R disc capacity. Do you want to try to over-burn "
     "anyway?\n\nWarning: Not all CD-Recorders support over-burn. Please simulate before actually burning "
     "it."},

    // Import dialog and track extraction
    {215, "#"},
    {216, "Title"},
    {217, "Length"},
    {219, "Track %02d"},
    {220, "Please select at least one track."},
    {221, "%s"},
    {222, "Genre"},
    {223, "Artist"},
    {224, "Album"},
    {225, "Disc ID"},
    {226, "%02d:%02d"},
    {227, "%02d:%02d"},
    {228, "Retrieve CD information..."},
    {229, "Import Audio CD Tracks - (%s)"},
    {230, "Import Audio CD Tracks"},

    // CDDB exchange
    {236, "Network error (code  = %d)."},
    {237, "Initializing the network..."},
    {238, "User Canceled."},
    {239, "Connect to CDDB server..."},
    {240, "Error while initializing the network"},
    {241, "Sending query command..."},
    {242, "Receiving query result..."},
    {243, "Processing query result..."},

    // Import dialog: selection totals
    {245, "Total %d tracks selected, Length : %02d:%02d:%2d"},
    {246, "No tracks selected."},

    // Track extraction
    {247, "Error while alloc memory."},
    {248, "Can't create file."},
    {249, "Error while ripping CD audio"},
    {250, "Disc space is not enough for writing the temp wave files in folder %s"},

    // Toolbar label
    {251, "Import"},

    // Toolbar tooltips
    {253, "Create a new CD layout"},
    {254, "Open a CD layout"},
    {255, "Save the CD layout"},
    {256, "Add MP3 or WAV files to the CD layout"},
    {257, "Import tracks from an audio CD"},
    {258, "Delete the selected track"},
    {259, "Move the selected track up"},
    {260, "Move the selected track down"},
    {261, "Play the selected track"},
    {262, "Show the properties of the selected track"},
    {263, "Burn the CD layout to a CD-R now"},

    // Import dialog: disc state
    {264, "No item found, please insert an Audio CD or refresh TOC."},
    {265, "No Audio CD Found."},

    // Device report
    {266, "Version 4.01 (Build on Nov. 19, 2002)"},

    // Folder search
    {267, "Please specify a directory to search."},

    // Mini player
    {280, "== Internal Mini Player =="},

    // Folder search, burn command, CDDB matches
    {286, "No mp3 file has been found."},
    {287, "Please select at least one track to burn."},
    {288, "No Match Found!"},

    // Writer modes
    {306, "Auto Detect"},
    {307, "SCSI-3 MMC"},
    {308, "SCSI-3 MMC(Raw Mode)"},

    // Burn log lines
    {309, "Simulation started"},
    {310, "Burning audio cd started"},
    {311, "Simulation completed successfully."},
    {312, "Burning audio CD completed successfully. "},

    // Reader types
    {313, "Generic"},

    // Add Files dialog filter
    {315, "Sound files(*.wav;*.mp3)"},
    {316, "MP3 files(*.mp3)"},
    {317, "Wave files(*.wav)"},

    // Burn dialog caption
    {318, "Simulation"},

    // Cover printing
    {319, "Please select the text by clicking it first."},
    {320, "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif||"},

    // Update check
    {321,
     "A new version is available.\nVersion:%d.%02d\nBuild:%d\nPlease download it by clicking the following "
     "link and upgrade."},
    {322, "\n\nCongratulations! You are currently running the latest version."},
    {323,
     "Failed to get the version information from the update web site http://www.velomar.org.\n"
     "Reason: %s\nPlease check your internet connection and try again."},
    {324, "\n\nChecking new version of Velomar online, please waiting..."},

    // Track format texts
    {325, "%dhz, 16 Bits,  Single channel"},

    // Erasing rewritable discs
    {326, "Erasing ReWritable, Please wait...\nElapsed time: %02d:%02d min"},
    {327, "Quick-erase reritable media"},
    {328,
     "The medium will appear to be empty but data is not physically erased. Use this option with caution "
     "if the medium contains confidential data."},
    {329, "Full-erase rewritable media"},
    {330,
     "Choosing this option will physically erase all data on the medium. Note:physically erasing the "
     "medium will take a while (about 10 - 20 min)"},
    {331, "No CD-RW disc found. Please insert the CD-RW disc to be erased."},

    // Burn dialog: simulation question
    {332,
     "The \"Simulate\" option is only for testing: no data will be written and the medium stays blank. To "
     "write the CD, choose \"Write CD\".\n\nDo you want to continue the test?"},

    // Erase button
    {333, "Erase"},

    // Source check before burning
    {334,
     "The source MP3 or WAV files of the following tracks are not in the format of 44100Hz and stereo. "
     "Although these files can be burned, it is strongly recommended to remove these files from the CD "
     "layout before burning in order to make a high quality audio CD.\n\nTrack %s\n\nDo you want to "
     "remove these files from the CD layout?"},
    {335, "Check Source File Properties"},

    // Toolbar label
    {336, "CD Label"},

    // Decoding, measuring and producing audio: texts the program shows
    // without a number of their own in the classic table.
    {400, "Can't open file %s."},
    {401, "Can't alloc memory!"},
    {402, "File read error while decoding."},
    {403, " (File: %s)\n"},
    {404, "Error while Initializing MPEG decorder."},
    {405, "Error while reading wave header of file %s."},
    {406, "Not supported wave format of file %s. Must in 44.1kHz 16 bits stereo format."},
    {407, "Version 1"},
    {408, "Version 2"},
    {409, "Version 2.5"},
    {410, "Reserved"},
    {411, "Layer I"},
    {412, "Layer II"},
    {413, "Layer III"},
    {414, "stereo"},
    {415, "Joint stereo"},
    {416, "Dual channel"},
    {417, "Single channel"},
    {418, "File Error!"},
    {420, "The file %s cannot be written."},
    {421, "The audio of %s is too long for one WAV file."},
    {430, "There is no drive %d; 'velomar-cli devices' lists the drives."},
    {431, "Drive %d (%s) cannot write CD-R discs."},
    {432, "No CD drive is found."},
    {433, "The image to write needs a file name: %s"},
    {434, "%s, line %d, is not a recorder model line and is ignored."},
    {435, "The recorder model list %s cannot be read; Auto Detect chooses the SCSI-3 MMC mode for every recorder."},
    {436, "The CD-Writer %s cannot be used now; the recorder stays as it was."},
    {437, "There is no disc in %s."},
    {438, "The table of contents of the disc in %s cannot be read."},
    {439, "The disc in %s is blank."},
    {440, "A CD holds at most 99 tracks, and this layout has %d. Please remove some tracks before burning."},
    {441, "The layout has no track to burn."},
    {442, "The CD-Text did not fit into the lead-in; every text was shortened to %d characters."},
    {443, "Error while closing the CD: the recorder could not write its cache to the disc."},
    {444, "The burn stopped before it was complete."},
    {445, "The recorder refused to erase the disc (sense key %02x, code %02x, qualifier %02x). Only a rewritable disc that is not write-protected can be erased."},
    {446, "The recorder refused to erase the disc."},
    {447, "The recorder has not finished erasing after %d minutes; the disc may be unusable."},
    {448, "The disc is not blank after erasing."},
    {449, "The disc was taken out of the recorder before it was finished."},
    {450, "CD-Text is written only in the SCSI-3 MMC writing mode; this burn goes without it."},
    {451, "The rewritable disc is erased."},
    {452, "Stopped waiting for the erase; the recorder goes on erasing by itself."},
    {453, "The recorder refused the write speed %s; the write speed is set to %s."},
    {454, "The recorder does not report Burn-Proof (buffer underrun protection); this burn goes without it."},
    {455, "The recorder refused Burn-Proof (buffer underrun protection); this burn goes without it."},
    {456, "The disc reports no lead-in start, so CD-Text cannot be written; this burn goes without CD-Text."},
    {457, "the maximum"},
    {458, "The disc reports no lead-in start, which the SCSI-3 MMC(Raw Mode) writing mode needs; choose the SCSI-3 MMC writing mode for this recorder."},
    {460, "There is no track %d on the disc."},
    {461, "Track %d is a data track and cannot be extracted."},
    {462, "The track list %s is not understood; name tracks like 1,3-5."},
    {470, "The CDDB server did not answer within %d seconds."},
    {471, "The CDDB server answered with the HTTP error %d %s."},
    {472, "The CDDB server's reply is larger than %d KB and is not read."},
    {473, "The host %s cannot be found."},
    {474, "Several discs match; choose one on a terminal, or give --first to take the first."},
    {475, "Which disc (1-%d; Enter for 1, q to cancel)? "},
    {490, "The file name %s does not end in .m3u, .pls or .cue. Please save the layout as an M3U or PLS playlist or as a CUE sheet."},
    {491, "Velomar is already running."},
    {492, "Velomar needs a graphical display, and none is available (neither DISPLAY nor WAYLAND_DISPLAY is usable)."},
    {493, "The help page %s cannot be opened."},

    // The disc chooser of the image recorder in the burn and erase dialogs
    {520, "Disc in the image recorder:"},
    {521, "Blank CD-R, 80 minutes"},
    {522, "Blank CD-R, 74 minutes"},
    {523, "Blank CD-RW"},
    {524, "Written CD-RW"},
    {525, "A written CD-R or no disc"},
    {526, "Recorder buffer: %d%%"},

    // Cover printing
    {530, "The cover cannot be printed to %s."},
    {531, "The picture %s cannot be read; the cover is printed without it."},

    // Loading an audio CD image into the import dialog's image recorder
    {540, "Load an Audio CD Image"},
    {541, "CD images (cue sheets)"},
    {542, "The image %s cannot be loaded: %s"},

    // The player's sound output
    {560, "The sound output failed: %s"},
    {561, "The sound output cannot be opened: %s"},
    {562, "Track %d of %d: %s"},
    {563, "Error while reading the CD at sector %d."},
    {564, "Error while reading the CD at sector %d: %s"},

    // Tags
    {580, "The file %s is read-only, so its tag stays as it was."},

    // Update check: the reasons given in message 323
    {590, "The web site answered with the HTTP error %d."},
    {591, "The web site's answer is no version file: it holds no version number."},
    {592, "The web site's answer is larger than %d KB and was not read."},
    {593, "The web site did not answer within %d seconds."},

    // Options: values refused before they are applied, each naming its field
    {600, "The value of \"%s\" must be a whole number from 1 to 100."},
    {601, "The value of \"%s\" must be a full folder path, such as /home/user/Music/Temp."},
    {602, "The value of \"%s\" must be a port number from 1 to 65535."},
    {603, "The value of \"%s\" (%d) must not be above the value of \"%s\" (%d)."},
    {604,
     "\"%s\" was not changed: the drives could not be set up with the new setting, so the previous one "
     "stays."},

    // Skins
    {605, "The skin %s cannot be used, so the window stays as it was: %s"},
    {606, "the key %s of the section Background is missing or empty"},
    {607, "the picture %s cannot be found"},
    {608, "the picture %s cannot be read"},

    // Verifying a burned disc, and a drive held by another program.
    {620, "Verifying"},
    {621, "Verified: all %d tracks equal"},
    {622, "Track %d: equal"},
    {623, "Track %d: different from %s on, %d sectors differ"},
    {624, "Read offset of the drive: %s samples"},
    {625, "The drive's read offset was not found (no sound to align on); the disc was compared as read."},
    {626, "The disc differs from what was sent:"},
    {627, "The disc holds %d tracks, and %d were written."},
    {628, "Reading the disc back failed at %s."},
    {629, "The drive did not become ready to read the disc back within %d seconds."},
    {630, "There is no disc in the drive to read back."},
    {631, "The table of contents of the written disc cannot be read."},
    {632, "The drive %s is in use by another program."},
    {633, "Verifying the disc against what was sent."},
    {640, "Track %d starts at %s on the disc, %s was sent."},
    {641, "The lead-out starts at %s on the disc, %s was sent."},
    {642, "The file %s is shorter than when it was added (it has changed since): the burn stops rather than "
          "write silence in its place."},
    {643, "The file %s holds no MPEG audio: no %d frame headers in a row agree."},
    {644, "The WAV file %s holds no PCM samples (format tag %d): only 16-bit PCM can be burned."},
    {645, "The WAV file %s has a sample rate of %d Hz: rates from 1 to %d Hz can be burned."},
    {650, "%s is a folder; give the name of a file to write."},
    {651, "%s is a device, not a file; only a file or a new name is written."},
    {652, "%s is a pipe (FIFO), not a file; only a file or a new name is written."},
    {653, "%s is a socket, not a file; only a file or a new name is written."},
    {654, "The file %s cannot be written: %s."},
    {655, "Interrupted: %s was not written."},
    {656, "The file %s is empty (0 bytes): it holds no WAV header and no sound."},
    {657, "The CDDB server closed the connection before its answer was complete."},
    {658, "The device list %s is read-only, so it was left as it is."},
    {659, "The disc image cannot be written to %s: %s."},
    {660, "The recorder is not ready: %s"},
    {661, "The recorder reported an error after the disc was written (%s). The disc is not burnt as it should be: use another disc, or erase this one if it is a CD-RW."},
    {662, "The recorder had not finished closing the disc after %d minutes; the disc may not be usable."},
    {663, "After the burn the disc does not read as complete with its lead-out at %s; the burn did not end as it should."},
    {664, "The recorder stayed busy for %d seconds without taking the data."},
    {665, "The recorder reports %d%% erased."},
    {666, "The CD-R in the recorder already holds a closed session and can take no whole new disc. Please insert a blank CD-R."},
    {667, "The CD-R in the recorder holds a burn that was cut short (its last session is open) and cannot be written again. Please insert a blank CD-R."},
    {668, "The CD-RW in the recorder is not blank (it holds a burn, perhaps one cut short). Erase it first, or insert a blank disc."},
    {670, "The recorder takes the CD-Text lead-in with data block type %d."},
    {671, "The recorder refused to write raw data block type %d; the lead-in starts again with data block type %d."},
    {672, "The recorder does not offer a simulated burn (test write): nothing was written. Burn without simulation, or choose another recorder to simulate."},
    {673, "The recorder did not keep the test-write setting, so a simulation would have burned the disc: nothing was written."},
    {674, "The recorder writes at %s."},

    // FLAC, Ogg Vorbis and Opus sources, and rips kept as FLAC
    {690, "%s is damaged at %s: it cannot be decoded further."},
    {691, "%s ends at %s, before the end of its stream."},
    {692, "The audio stream of %s cannot be read: the file is damaged or not of the kind its name says."},
    {693, "The MD5 signature of %s does not match its decoded audio."},
    {694, "%s, %dhz, %s"},
    {695, "%d channels, down-mixed to stereo"},
    {696, "FLAC, Ogg Vorbis and Opus files(*.flac;*.ogg;*.oga;*.opus)"},
    {697, "Stream Info:"},
    {698, "Tag"},
    {699, "Save tracks as:"},
    {703, "accurately ripped, confidence %d"},
    {704, "accurately ripped, confidence %d (at another pressing's offset, %s samples)"},
    {705, "not accurate (others' confidence %d)"},
    {706, "not in the database"},
    {707, "not checked"},
    {708, "%d suspicious positions, the first at %s"},
    {709, "AccurateRip could not be asked: %s"},
    {710, "the AccurateRip reply is damaged"},
    {711, "Rip log: %s"},
    {712, "Secure reading: every range read until two reads agree"},
    {713, "Plain reading: every range read once"},
    {715, "Track %02d: %s"},
    {716, "Not every track was read accurately."},
    {718, "Every track was read accurately."},
    {720, "Verdict"},
    {721, "C2 error pointers: a sector the drive marks is read again"},
    {750, "Interrupted: the disc's names were neither looked up nor stored."},
    {760, "%s, line %d: %s"},
    {761, "The file %s does not exist."},
    {762, "Track %d stands where track %d should: the tracks are out of order."},
    {763, "INDEX %d lies past the end of %s."},
    {764, "The track plays audio of track %d in %s once more."},
    {765, "This line cannot be read."},
    {766, "Track %d is a data track; only audio tracks can be taken."},
    {767, "INDEX %d is out of order: the index points of a file only move on."},
    {768, "Track %d has no INDEX 01."},
    {769, "The CUE sheet %s names no tracks."},
    {770, "Join tracks without gaps"},
    {771, "Write the disc as one file with a CUE sheet"},
    {772, "CUE sheet: %s"},
    {773, "The disc is burned as the CUE sheet %s describes it: its pre-gaps, indices, ISRCs and catalog number."},
    {774, "CUE sheets"},
    {775, "The tracks are joined without gaps: each keeps its exact length and starts in the sector of its first sample."},
});

constexpr bool NumbersAscendStrictly()
{
    return std::ranges::adjacent_find(kStrings, [](const BuiltinString& left, const BuiltinString& right) {
               return left.number >= right.number;
           }) == kStrings.end();
}
static_assert(NumbersAscendStrictly(), "the string table must be sorted by number, each number once");

}  // namespace

std::span<const BuiltinString> BuiltinStrings()
{
    return kStrings;
}

std::string_view BuiltinText(int number)
{
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), number,
                         [](const BuiltinString& entry, int wanted) { return entry.number < wanted; });
    if (found == kStrings.end() || found->number != number) {
        return {};
    }
    return found->text;
}

}  // namespace velomar::app
