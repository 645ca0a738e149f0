#pragma once
// The exact measure of an MPEG file, as a checked row, the properties and
// "info --exact" take it: the frames are walked for the info text, then
// decoded, and the length is the audio decoding gives. The length a row is
// burned to is therefore what the burn's own decoding sends.
#include <cstdint>
#include <string>

#include "audio/SourceInfo.h"

namespace velomar::audio {

// Measures the source's file again and updates the source (length rounded up
// to the next whole second, exact, kind, channels, rate, info text).
// `exactBytes` gets the decoded length rounded up to whole CD sectors. On
// failure (the file cannot be read, holds no stream, or does not decode) the
// source is left as it was and `error` names the file.
bool MeasureExact(SourceInfo& source, std::int64_t& exactBytes, std::string& error, std::uint32_t watchDog);

}  // namespace velomar::audio
