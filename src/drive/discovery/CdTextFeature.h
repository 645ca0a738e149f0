#pragma once
// Whether a recorder says in its own feature list that it writes CD-Text:
// feature 002Eh (CD Mastering) with the bit for recording R-W subchannels
// set. Today's recorders are on no model list, so this is how they earn the
// CD-Text flag.
#include "drive/ScsiDevice.h"

namespace velomar::drive::discovery {

// False when the feature is not reported or its R-W bit is clear.
bool ReportsCdTextWriting(CommandChannel& channel);

}  // namespace velomar::drive::discovery
