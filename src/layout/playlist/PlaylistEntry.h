#pragma once
// A file named by a layout file is on its way to the add queue, which probes
// it like any other file the user adds.
#include "layout/add/AddRequest.h"

namespace velomar::layout::playlist {

using PlaylistEntry = add::AddRequest;

}  // namespace velomar::layout::playlist
