#pragma once
// Turning one add request into a layout track: the file's name chooses the
// probe, and only a regular file is ever opened.
#include <filesystem>
#include <optional>
#include <string>

#include "layout/add/AddQueueProbes.h"
#include "layout/add/AddRequest.h"
#include "platform/Messages.h"

namespace velomar::layout::add {

// The localized text refusing `file` as a source, or nullopt when it may be
// opened: a name of no kind in audio::SourceExtensions, a folder, a FIFO or a device is
// refused before anything opens it (opening a FIFO would block until a writer
// came); a name that does not exist is left to the probe, which reports that
// it cannot open it. Every command that takes a source asks this first.
std::optional<std::string> SourceRefusal(const std::filesystem::path& file);

// Probes the request's file and delivers its track, or returns false with the
// localized error text. A folder, a FIFO or a device is refused as an
// unsupported format before anything opens it (opening a FIFO would block
// until a writer came); a name that does not exist is left to the probe,
// which reports that it cannot open it.
bool ProbeRequest(const AddRequest& request, SourceProbes& probes, platform::MessageTarget& mainWindow,
                  int& delivered, std::string& error);

}  // namespace velomar::layout::add
