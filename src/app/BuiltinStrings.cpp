/*
 * Holds every built-in text as a pair of a number and its text, in one table fixed at compile
 * time, and answers lookups by number from it. A static_assert checks while building that the
 * numbers rise strictly. That order lets BuiltinText use a binary search and ensures that a number
 * has at most one text. BuiltinStrings hands out the whole table in that order. BuiltinText
 * returns one text, or an empty view for a number without an entry. The numbers have gaps, such as
 * 102 to 108, and a number in a gap simply has no text. Many texts hold %-conversions; the table
 * only stores them and formats nothing.
 */
#include "app/BuiltinStrings.h"

#include <algorithm>
#include <array>

namespace velomar::app {

namespace {

// The English texts are the program's own words, kept as they always stood
// (quirks included): language files override them by number.
constexpr std::array kStrings = std::to_array<BuiltinString>({
    // System menu
    {TextId{101}, "&About..."},

    // Recorder driver steps
    {TextId{109}, "Error while selecting CDRW-ROM speed. "},
    {TextId{110}, "Error while get session info."},
    {TextId{111}, "Create cue sheet error."},
    {TextId{112}, "Error while setting cue sheet."},
    {TextId{113}, "Error while writing lead-out"},
    {TextId{114}, "Error while writing lead-in."},
    {TextId{115}, "Error while writing data to CDR. Please select a slower writing speed to retry."},
    {TextId{116}, "Error while setting writing parameter."},

    // Adding files (log window lines)
    {TextId{119}, "Can't open file %s.\n"},
    {TextId{120}, "Read file %s error.\n"},
    {TextId{121}, "Wave format of file %s is not supported. Must in 44100Hz, 16 bits, stereo format."},
    {TextId{125}, "File format of file %s is not supported.\n"},

    // Track format texts
    {TextId{128}, "%dhz, 16 Bits,  Stereo"},
    {TextId{129}, "MPEG Info:"},
    {TextId{130}, "PCM Info:"},

    // CD layout files and clipboard
    {TextId{132}, "Error while create file %s.\n"},
    {TextId{133}, "The CD layout is modified. Do you want to save it?"},
    {TextId{135}, "Successfully copy the TOC to clipboard."},

    // Main window commands
    {TextId{136}, "Error because the CDR/W driver can't be correctly initalized."},
    {TextId{137}, "Can't open a volume control program (pavucontrol, or alsamixer in a terminal)."},

    // Drive access and recorder set-up
    {TextId{138}, "The SCSI generic driver (sg) is not available. Please load it first."},
    {TextId{139}, "SCSI Error : Can't send commands through the SCSI generic driver."},
    {TextId{140}, "SCSI Error while asking the SCSI generic driver for its devices."},
    {TextId{141}, "Error while get CD-ROM list."},
    {TextId{142}, "No CD-Writer is found  in this machine."},
    {TextId{143}, "Error while creating the SCSI driver."},
    {TextId{144}, "Error while new CDRDriver."},

    // Options dialog
    {TextId{153}, "Options"},

    // Burn dialog: disc checks
    {TextId{156}, "&Close"},
    {TextId{157}, "Error while getting disc information."},
    {TextId{158}, "Please insert a blank CDR."},
    {TextId{159}, "Error: The internal driver is not correctly initialized."},
    {TextId{160}, "The CD-ROM is not ready.  Please insert a blank CD-R."},
    {TextId{161}, "The CD-ROM is still busy, will you exit anyway?"},

    // ID3 tags
    {TextId{162}, "Error while reading the ID3 tag."},
    {TextId{163}, "Error while writing the ID3 tag."},

    // Burn dialog: progress and results
    {TextId{164}, "Total Tracks : %d\nTotal Length : %02d:%02d\nTime Elapsed: %02d:%02d"},
    {TextId{165}, "Can't change the options now because current device is still busy. Please try later."},
    {TextId{166}, "Flushing Cache..."},
    {TextId{167}, "Sending cue sheet"},
    {TextId{168}, "Property"},
    {TextId{169}, "Please wait..."},
    {TextId{172}, "The audio CD is burned successfully!"},
    {TextId{173}, "The test of burning audio CD is passed successfully."},

    // Main window status bar
    {TextId{175}, "Total Tracks:%d  Total Length: %02d:%02d"},
    {TextId{176}, "Device: %s  %s"},
    {TextId{177}, "No CD-Writer is Found"},
    {TextId{178}, "This command can't be executed because no CD-Writer is found."},
    {TextId{179}, "Statusbar is not created!"},

    // CD layout: title, sizes, table of contents, disc usage bar
    {TextId{181}, "New CD Layout"},
    {TextId{182}, "%d Bytes"},
    {TextId{183}, "Unknown Artist - %s"},
    {TextId{184}, "%02d  Unknown Artist - %s  [%02d:%02d]"},
    {TextId{185}, "%d min"},
    {TextId{186}, "VBR %dkbit\t%dframes\n"},
    {TextId{187}, "%dkbit\t\t%dframes\n"},
    {TextId{188}, "%dHz\t\t%s"},

    // Track list columns
    {TextId{189}, "Title"},
    {TextId{190}, "Artist"},
    {TextId{191}, "Album"},
    {TextId{192}, "Length"},

    // Toolbar labels
    {TextId{193}, "New"},
    {TextId{194}, "Open"},
    {TextId{195}, "Save"},
    {TextId{196}, "Add"},
    {TextId{197}, "Delete"},
    {TextId{198}, "Move Up"},
    {TextId{199}, "Move Down"},
    {TextId{200}, "Play"},
    {TextId{201}, "Property"},
    {TextId{202}, "Burn Now!"},

    // Track list popup menu
    {TextId{203}, "Play"},
    {TextId{204}, "Add File(s)..."},
    {TextId{205}, "Delete"},
    {TextId{206}, "Clear Search Result"},
    {TextId{207}, "Move Up"},
    {TextId{208}, "Move Down"},
    {TextId{209}, "Property"},

    // Track list columns
    {TextId{210}, "Location"},

    // Disc capacity
    {TextId{213}, "The CD-R disc space is not enough to burn all the songs. Please delete some entries."},
    {TextId{214},
     "The total length is longer than the standard CD-R disc capacity. Do you want to try to over-burn "
     "anyway?\n\nWarning: Not all CD-Recorders support over-burn. Please simulate before actually burning "
     "it."},

    // Import dialog and track extraction
    {TextId{215}, "#"},
    {TextId{216}, "Title"},
    {TextId{217}, "Length"},
    {TextId{219}, "Track %02d"},
    {TextId{220}, "Please select at least one track."},
    {TextId{221}, "%s"},
    {TextId{222}, "Genre"},
    {TextId{223}, "Artist"},
    {TextId{224}, "Album"},
    {TextId{225}, "Disc ID"},
    {TextId{226}, "%02d:%02d"},
    {TextId{227}, "%02d:%02d"},
    {TextId{228}, "Retrieve CD information..."},
    {TextId{229}, "Import Audio CD Tracks - (%s)"},
    {TextId{230}, "Import Audio CD Tracks"},

    // CDDB exchange
    {TextId{236}, "Network error (code  = %d)."},
    {TextId{237}, "Initializing the network..."},
    {TextId{238}, "User Canceled."},
    {TextId{239}, "Connect to CDDB server..."},
    {TextId{240}, "Error while initializing the network"},
    {TextId{241}, "Sending query command..."},
    {TextId{242}, "Receiving query result..."},
    {TextId{243}, "Processing query result..."},

    // Import dialog: selection totals
    {TextId{245}, "Total %d tracks selected, Length : %02d:%02d:%2d"},
    {TextId{246}, "No tracks selected."},

    // Track extraction
    {TextId{247}, "Error while alloc memory."},
    {TextId{248}, "Can't create file."},
    {TextId{249}, "Error while ripping CD audio"},
    {TextId{250}, "Disc space is not enough for writing the temp wave files in folder %s"},

    // Toolbar label
    {TextId{251}, "Import"},

    // Toolbar tooltips
    {TextId{253}, "Create a new CD layout"},
    {TextId{254}, "Open a CD layout"},
    {TextId{255}, "Save the CD layout"},
    {TextId{256}, "Add MP3 or WAV files to the CD layout"},
    {TextId{257}, "Import tracks from an audio CD"},
    {TextId{258}, "Delete the selected track"},
    {TextId{259}, "Move the selected track up"},
    {TextId{260}, "Move the selected track down"},
    {TextId{261}, "Play the selected track"},
    {TextId{262}, "Show the properties of the selected track"},
    {TextId{263}, "Burn the CD layout to a CD-R now"},

    // Import dialog: disc state
    {TextId{264}, "No item found, please insert an Audio CD or refresh TOC."},
    {TextId{265}, "No Audio CD Found."},

    // Device report
    {TextId{266}, "Version 4.01 (Build on Nov. 19, 2002)"},

    // Folder search
    {TextId{267}, "Please specify a directory to search."},

    // Mini player
    {TextId{280}, "== Internal Mini Player =="},

    // Folder search, burn command, CDDB matches
    {TextId{286}, "No mp3 file has been found."},
    {TextId{287}, "Please select at least one track to burn."},
    {TextId{288}, "No Match Found!"},

    // Writer modes
    {TextId{306}, "Auto Detect"},
    {TextId{307}, "SCSI-3 MMC"},
    {TextId{308}, "SCSI-3 MMC(Raw Mode)"},

    // Burn log lines
    {TextId{309}, "Simulation started"},
    {TextId{310}, "Burning audio cd started"},
    {TextId{311}, "Simulation completed successfully."},
    {TextId{312}, "Burning audio CD completed successfully. "},

    // Reader types
    {TextId{313}, "Generic"},

    // Add Files dialog filter
    {TextId{315}, "Sound files(*.wav;*.mp3)"},
    {TextId{316}, "MP3 files(*.mp3)"},
    {TextId{317}, "Wave files(*.wav)"},

    // Burn dialog caption
    {TextId{318}, "Simulation"},

    // Cover printing
    {TextId{319}, "Please select the text by clicking it first."},
    {TextId{320}, "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif||"},

    // Update check
    {TextId{321},
     "A new version is available.\nVersion:%d.%02d\nBuild:%d\nPlease download it by clicking the following "
     "link and upgrade."},
    {TextId{322}, "\n\nCongratulations! You are currently running the latest version."},
    {TextId{323},
     "Failed to get the version information from the update web site http://www.velomar.org.\n"
     "Reason: %s\nPlease check your internet connection and try again."},
    {TextId{324}, "\n\nChecking new version of Velomar online, please waiting..."},

    // Track format texts
    {TextId{325}, "%dhz, 16 Bits,  Single channel"},

    // Erasing rewritable discs
    {TextId{326}, "Erasing ReWritable, Please wait...\nElapsed time: %02d:%02d min"},
    {TextId{327}, "Quick-erase reritable media"},
    {TextId{328},
     "The medium will appear to be empty but data is not physically erased. Use this option with caution "
     "if the medium contains confidential data."},
    {TextId{329}, "Full-erase rewritable media"},
    {TextId{330},
     "Choosing this option will physically erase all data on the medium. Note:physically erasing the "
     "medium will take a while (about 10 - 20 min)"},
    {TextId{331}, "No CD-RW disc found. Please insert the CD-RW disc to be erased."},

    // Burn dialog: simulation question
    {TextId{332},
     "The \"Simulate\" option is only for testing: no data will be written and the medium stays blank. To "
     "write the CD, choose \"Write CD\".\n\nDo you want to continue the test?"},

    // Erase button
    {TextId{333}, "Erase"},

    // Source check before burning
    {TextId{334},
     "The source MP3 or WAV files of the following tracks are not in the format of 44100Hz and stereo. "
     "Although these files can be burned, it is strongly recommended to remove these files from the CD "
     "layout before burning in order to make a high quality audio CD.\n\nTrack %s\n\nDo you want to "
     "remove these files from the CD layout?"},
    {TextId{335}, "Check Source File Properties"},

    // Toolbar label
    {TextId{336}, "CD Label"},

    // Decoding, measuring and producing audio: texts the program shows
    // without a number of their own in the classic table.
    {TextId{400}, "Can't open file %s."},
    {TextId{401}, "Can't alloc memory!"},
    {TextId{402}, "File read error while decoding."},
    {TextId{403}, " (File: %s)\n"},
    {TextId{404}, "Error while Initializing MPEG decorder."},
    {TextId{405}, "Error while reading wave header of file %s."},
    {TextId{406}, "Not supported wave format of file %s. Must in 44.1kHz 16 bits stereo format."},
    {TextId{407}, "Version 1"},
    {TextId{408}, "Version 2"},
    {TextId{409}, "Version 2.5"},
    {TextId{410}, "Reserved"},
    {TextId{411}, "Layer I"},
    {TextId{412}, "Layer II"},
    {TextId{413}, "Layer III"},
    {TextId{414}, "stereo"},
    {TextId{415}, "Joint stereo"},
    {TextId{416}, "Dual channel"},
    {TextId{417}, "Single channel"},
    {TextId{418}, "File Error!"},
    {TextId{420}, "The file %s cannot be written."},
    {TextId{421}, "The audio of %s is too long for one WAV file."},
    {TextId{430}, "There is no drive %d; 'velomar-cli devices' lists the drives."},
    {TextId{431}, "Drive %d (%s) cannot write CD-R discs."},
    {TextId{432}, "No CD drive is found."},
    {TextId{433}, "The image to write needs a file name: %s"},
    {TextId{434}, "%s, line %d, is not a recorder model line and is ignored."},
    {TextId{435}, "The recorder model list %s cannot be read; Auto Detect chooses the SCSI-3 MMC mode for every recorder."},
    {TextId{436}, "The CD-Writer %s cannot be used now; the recorder stays as it was."},
    {TextId{437}, "There is no disc in %s."},
    {TextId{438}, "The table of contents of the disc in %s cannot be read."},
    {TextId{439}, "The disc in %s is blank."},
    {TextId{440}, "A CD holds at most 99 tracks, and this layout has %d. Please remove some tracks before burning."},
    {TextId{441}, "The layout has no track to burn."},
    {TextId{442}, "The CD-Text did not fit into the lead-in; every text was shortened to %d characters."},
    {TextId{443}, "Error while closing the CD: the recorder could not write its cache to the disc."},
    {TextId{444}, "The burn stopped before it was complete."},
    {TextId{445}, "The recorder refused to erase the disc (sense key %02x, code %02x, qualifier %02x). Only a rewritable disc that is not write-protected can be erased."},
    {TextId{446}, "The recorder refused to erase the disc."},
    {TextId{447}, "The recorder has not finished erasing after %d minutes; the disc may be unusable."},
    {TextId{448}, "The disc is not blank after erasing."},
    {TextId{449}, "The disc was taken out of the recorder before it was finished."},
    {TextId{450}, "CD-Text is written only in the SCSI-3 MMC writing mode; this burn goes without it."},
    {TextId{451}, "The rewritable disc is erased."},
    {TextId{452}, "Stopped waiting for the erase; the recorder goes on erasing by itself."},
    {TextId{453}, "The recorder refused the write speed %s; the write speed is set to %s."},
    {TextId{454}, "The recorder does not report Burn-Proof (buffer underrun protection); this burn goes without it."},
    {TextId{455}, "The recorder refused Burn-Proof (buffer underrun protection); this burn goes without it."},
    {TextId{456}, "The disc reports no lead-in start, so CD-Text cannot be written; this burn goes without CD-Text."},
    {TextId{457}, "the maximum"},
    {TextId{458}, "The disc reports no lead-in start, which the SCSI-3 MMC(Raw Mode) writing mode needs; choose the SCSI-3 MMC writing mode for this recorder."},
    {TextId{460}, "There is no track %d on the disc."},
    {TextId{461}, "Track %d is a data track and cannot be extracted."},
    {TextId{462}, "The track list %s is not understood; name tracks like 1,3-5."},
    {TextId{470}, "The CDDB server did not answer within %d seconds."},
    {TextId{471}, "The CDDB server answered with the HTTP error %d %s."},
    {TextId{472}, "The CDDB server's reply is larger than %d KB and is not read."},
    {TextId{473}, "The host %s cannot be found."},
    {TextId{474}, "Several discs match; choose one on a terminal, or give --first to take the first."},
    {TextId{475}, "Which disc (1-%d; Enter for 1, q to cancel)? "},
    {TextId{490}, "The file name %s does not end in .m3u, .pls or .cue. Please save the layout as an M3U or PLS playlist or as a CUE sheet."},
    {TextId{491}, "Velomar is already running."},
    {TextId{492}, "Velomar needs a graphical display, and none is available (neither DISPLAY nor WAYLAND_DISPLAY is usable)."},
    {TextId{493}, "The help page %s cannot be opened."},

    // The disc chooser of the image recorder in the burn and erase dialogs
    {TextId{520}, "Disc in the image recorder:"},
    {TextId{521}, "Blank CD-R, 80 minutes"},
    {TextId{522}, "Blank CD-R, 74 minutes"},
    {TextId{523}, "Blank CD-RW"},
    {TextId{524}, "Written CD-RW"},
    {TextId{525}, "A written CD-R or no disc"},
    {TextId{526}, "Recorder buffer: %d%%"},

    // Cover printing
    {TextId{530}, "The cover cannot be printed to %s."},
    {TextId{531}, "The picture %s cannot be read; the cover is printed without it."},

    // Loading an audio CD image into the import dialog's image recorder
    {TextId{540}, "Load an Audio CD Image"},
    {TextId{541}, "CD images (cue sheets)"},
    {TextId{542}, "The image %s cannot be loaded: %s"},

    // The player's sound output
    {TextId{560}, "The sound output failed: %s"},
    {TextId{561}, "The sound output cannot be opened: %s"},
    {TextId{562}, "Track %d of %d: %s"},
    {TextId{563}, "Error while reading the CD at sector %d."},
    {TextId{564}, "Error while reading the CD at sector %d: %s"},

    // Tags
    {TextId{580}, "The file %s is read-only, so its tag stays as it was."},

    // Update check: the reasons given in message 323
    {TextId{590}, "The web site answered with the HTTP error %d."},
    {TextId{591}, "The web site's answer is no version file: it holds no version number."},
    {TextId{592}, "The web site's answer is larger than %d KB and was not read."},
    {TextId{593}, "The web site did not answer within %d seconds."},

    // Options: values refused before they are applied, each naming its field
    {TextId{600}, "The value of \"%s\" must be a whole number from 1 to 100."},
    {TextId{601}, "The value of \"%s\" must be a full folder path, such as /home/user/Music/Temp."},
    {TextId{602}, "The value of \"%s\" must be a port number from 1 to 65535."},
    {TextId{603}, "The value of \"%s\" (%d) must not be above the value of \"%s\" (%d)."},
    {TextId{604},
     "\"%s\" was not changed: the drives could not be set up with the new setting, so the previous one "
     "stays."},

    // Skins
    {TextId{605}, "The skin %s cannot be used, so the window stays as it was: %s"},
    {TextId{606}, "the key %s of the section Background is missing or empty"},
    {TextId{607}, "the picture %s cannot be found"},
    {TextId{608}, "the picture %s cannot be read"},

    // Verifying a burned disc, and a drive held by another program.
    {TextId{620}, "Verifying"},
    {TextId{621}, "Verified: all %d tracks equal"},
    {TextId{622}, "Track %d: equal"},
    {TextId{623}, "Track %d: different from %s on, %d sectors differ"},
    {TextId{624}, "Read offset of the drive: %s samples"},
    {TextId{625}, "The drive's read offset was not found (no sound to align on); the disc was compared as read."},
    {TextId{626}, "The disc differs from what was sent:"},
    {TextId{627}, "The disc holds %d tracks, and %d were written."},
    {TextId{628}, "Reading the disc back failed at %s."},
    {TextId{629}, "The drive did not become ready to read the disc back within %d seconds."},
    {TextId{630}, "There is no disc in the drive to read back."},
    {TextId{631}, "The table of contents of the written disc cannot be read."},
    {TextId{632}, "The drive %s is in use by another program."},
    {TextId{633}, "Verifying the disc against what was sent."},
    {TextId{640}, "Track %d starts at %s on the disc, %s was sent."},
    {TextId{641}, "The lead-out starts at %s on the disc, %s was sent."},
    {TextId{642}, "The file %s is shorter than when it was added (it has changed since): the burn stops rather than "
          "write silence in its place."},
    {TextId{643}, "The file %s holds no MPEG audio: no %d frame headers in a row agree."},
    {TextId{644}, "The WAV file %s holds no PCM samples (format tag %d): only 16-bit PCM can be burned."},
    {TextId{645}, "The WAV file %s has a sample rate of %d Hz: rates from 1 to %d Hz can be burned."},
    {TextId{650}, "%s is a folder; give the name of a file to write."},
    {TextId{651}, "%s is a device, not a file; only a file or a new name is written."},
    {TextId{652}, "%s is a pipe (FIFO), not a file; only a file or a new name is written."},
    {TextId{653}, "%s is a socket, not a file; only a file or a new name is written."},
    {TextId{654}, "The file %s cannot be written: %s."},
    {TextId{655}, "Interrupted: %s was not written."},
    {TextId{656}, "The file %s is empty (0 bytes): it holds no WAV header and no sound."},
    {TextId{657}, "The CDDB server closed the connection before its answer was complete."},
    {TextId{658}, "The device list %s is read-only, so it was left as it is."},
    {TextId{659}, "The disc image cannot be written to %s: %s."},
    {TextId{660}, "The recorder is not ready: %s"},
    {TextId{661}, "The recorder reported an error after the disc was written (%s). The disc is not burnt as it should be: use another disc, or erase this one if it is a CD-RW."},
    {TextId{662}, "The recorder had not finished closing the disc after %d minutes; the disc may not be usable."},
    {TextId{663}, "After the burn the disc does not read as complete with its lead-out at %s; the burn did not end as it should."},
    {TextId{664}, "The recorder stayed busy for %d seconds without taking the data."},
    {TextId{665}, "The recorder reports %d%% erased."},
    {TextId{666}, "The CD-R in the recorder already holds a closed session and can take no whole new disc. Please insert a blank CD-R."},
    {TextId{667}, "The CD-R in the recorder holds a burn that was cut short (its last session is open) and cannot be written again. Please insert a blank CD-R."},
    {TextId{668}, "The CD-RW in the recorder is not blank (it holds a burn, perhaps one cut short). Erase it first, or insert a blank disc."},
    {TextId{670}, "The recorder takes the CD-Text lead-in with data block type %d."},
    {TextId{671}, "The recorder refused to write raw data block type %d; the lead-in starts again with data block type %d."},
    {TextId{672}, "The recorder does not offer a simulated burn (test write): nothing was written. Burn without simulation, or choose another recorder to simulate."},
    {TextId{673}, "The recorder did not keep the test-write setting, so a simulation would have burned the disc: nothing was written."},
    {TextId{674}, "The recorder writes at %s."},

    // FLAC, Ogg Vorbis and Opus sources, and rips kept as FLAC
    {TextId{690}, "%s is damaged at %s: it cannot be decoded further."},
    {TextId{691}, "%s ends at %s, before the end of its stream."},
    {TextId{692}, "The audio stream of %s cannot be read: the file is damaged or not of the kind its name says."},
    {TextId{693}, "The MD5 signature of %s does not match its decoded audio."},
    {TextId{694}, "%s, %dhz, %s"},
    {TextId{695}, "%d channels, down-mixed to stereo"},
    {TextId{696}, "FLAC, Ogg Vorbis and Opus files(*.flac;*.ogg;*.oga;*.opus)"},
    {TextId{697}, "Stream Info:"},
    {TextId{698}, "Tag"},
    {TextId{699}, "Save tracks as:"},
    {TextId{703}, "accurately ripped, confidence %d"},
    {TextId{704}, "accurately ripped, confidence %d (at another pressing's offset, %s samples)"},
    {TextId{705}, "not accurate (others' confidence %d)"},
    {TextId{706}, "not in the database"},
    {TextId{707}, "not checked"},
    {TextId{708}, "%d suspicious positions, the first at %s"},
    {TextId{709}, "AccurateRip could not be asked: %s"},
    {TextId{710}, "the AccurateRip reply is damaged"},
    {TextId{711}, "Rip log: %s"},
    {TextId{712}, "Secure reading: every range read until two reads agree"},
    {TextId{713}, "Plain reading: every range read once"},
    {TextId{715}, "Track %02d: %s"},
    {TextId{716}, "Not every track was read accurately."},
    {TextId{718}, "Every track was read accurately."},
    {TextId{720}, "Verdict"},
    {TextId{721}, "C2 error pointers: a sector the drive marks is read again"},
    {TextId{750}, "Interrupted: the disc's names were neither looked up nor stored."},
    {TextId{760}, "%s, line %d: %s"},
    {TextId{761}, "The file %s does not exist."},
    {TextId{762}, "Track %d stands where track %d should: the tracks are out of order."},
    {TextId{763}, "INDEX %d lies past the end of %s."},
    {TextId{764}, "The track plays audio of track %d in %s once more."},
    {TextId{765}, "This line cannot be read."},
    {TextId{766}, "Track %d is a data track; only audio tracks can be taken."},
    {TextId{767}, "INDEX %d is out of order: the index points of a file only move on."},
    {TextId{768}, "Track %d has no INDEX 01."},
    {TextId{769}, "The CUE sheet %s names no tracks."},
    {TextId{770}, "Join tracks without gaps"},
    {TextId{771}, "Write the disc as one file with a CUE sheet"},
    {TextId{772}, "CUE sheet: %s"},
    {TextId{773}, "The disc is burned as the CUE sheet %s describes it: its pre-gaps, indices, ISRCs and catalog number."},
    {TextId{774}, "CUE sheets"},
    {TextId{775}, "The tracks are joined without gaps: each keeps its exact length and starts in the sector of its first sample."},
});

// The check is constexpr so it runs while compiling. It looks at each neighbouring pair of entries
// once, which is enough for the whole table, because strict order between every pair of neighbours
// gives strict order overall.
constexpr bool NumbersAscendStrictly()
{
    // The predicate marks the first pair that is out of order or repeats a number. For example, if
    // 203 stood before 202, or 203 appeared twice, adjacent_find would stop there and the function
    // would return false.
    return std::ranges::adjacent_find(kStrings, [](const BuiltinString& left, const BuiltinString& right) {
               return left.number >= right.number;
           }) == kStrings.end();
}
// A new entry must go at the position its number calls for. Only a number above 775 can simply be
// appended. A misplaced or repeated number stops the build here rather than making lookups miss at
// run time.
static_assert(NumbersAscendStrictly(), "the string table must be sorted by number, each number once");

}  // namespace

// Returns a view of the whole table in ascending number order. The table has static storage, so
// the view stays valid for the life of the program.
std::span<const BuiltinString> BuiltinStrings()
{
    return kStrings;
}

// Looks up one number by binary search over the sorted table, taking about seven comparisons for
// the table's size. An empty view is returned when the number has no entry.
std::string_view BuiltinText(TextId number)
{
    // The comparator compares an entry with the wanted number. lower_bound therefore stops at the
    // first entry whose number is not below it. For TextId{105} that is the entry for 109, and for
    // TextId{110} it is the entry for 110 itself.
    const auto found =
        std::lower_bound(kStrings.begin(), kStrings.end(), number,
                         [](const BuiltinString& entry, TextId wanted) { return entry.number < wanted; });
    // lower_bound finds only a candidate, so its number must still be checked. A number past the
    // last entry, such as 776, reaches end(). A number in a gap, such as 105, lands on a larger
    // one and fails the equality test.
    if (found == kStrings.end() || found->number != number) {
        // A default-constructed view is returned for a missing number. It is empty and refers to
        // no storage.
        return {};
    }
    // The text is returned as a view into the static table. It needs no copy and never dangles.
    return found->text;
}

}  // namespace velomar::app
