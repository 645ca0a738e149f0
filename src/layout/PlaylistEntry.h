#pragma once
// A file named by a layout file is on its way to the add queue, which probes
// it like any other file the user adds.
#include "layout/AddRequest.h"

namespace velomar::layout {

using PlaylistEntry = AddRequest;

}  // namespace velomar::layout
