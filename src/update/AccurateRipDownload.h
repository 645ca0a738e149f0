#pragma once
// The AccurateRip database reached over HTTP: the address of the setting
// (section AccurateRip, Url) and the CDDB page's proxy.
#include "app/Settings.h"
#include "import/accuraterip/AccurateRipLookup.h"

namespace velomar::update {

import::accuraterip::DatabaseFetch AccurateRipFetch(const app::Settings& settings);

}  // namespace velomar::update
