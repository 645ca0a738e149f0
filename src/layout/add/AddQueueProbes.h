#pragma once
// What the add worker and the folder search need from the audio side: the
// probes that turn a file into a layout track and hand it to the main window,
// the quick estimate, and the tag texts a search matches on. The program uses
// the real probes; tests put in their own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "layout/add/AddRequest.h"
#include "platform/Messages.h"

namespace velomar::layout::add {

struct TrackTags {
    std::string title;
    std::string artist;
    std::string album;
};

class SourceProbes {
public:
    virtual ~SourceProbes() = default;

    // Each probe posts the new track to the main window (platform::WM_ENTRY_READY)
    // and counts it in `delivered`, or returns false with the localized error
    // text and delivers nothing.
    virtual bool ProbeWav(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                          std::string& error) = 0;
    virtual bool ProbeMpeg(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                           std::string& error) = 0;
    // A FLAC, Ogg Vorbis or Opus file.
    virtual bool ProbeCoded(const AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                            std::string& error) = 0;

    // Sends the main window an unchecked track found by a search and waits
    // until it is taken: an MP3 file with a length estimated from its size, a
    // FLAC, Ogg Vorbis or Opus file probed (its header tells its length at
    // once). A file that cannot be probed is passed over.
    virtual void EstimateSource(const std::filesystem::path& file, std::uintmax_t fileLength,
                              platform::MessageTarget& mainWindow) = 0;

    // The file's title, lead artist and album; empty texts when it has none.
    virtual TrackTags ReadTags(const std::filesystem::path& file) = 0;
};

}  // namespace velomar::layout::add
