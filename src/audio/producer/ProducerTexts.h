#pragma once
// Numbers of the string-table messages that producing audio shows, beyond
// those it shares with MPEG measurement.
#include <filesystem>
#include <string>

#include "audio/mpeg/MpegStreamTexts.h"

namespace velomar::audio {

enum ProducerTextNumber : int {
    kTextInitializingDecoder = 404,  // "Error while Initializing MPEG decorder."
    kTextWavHeaderRead = 405,        // "Error while reading wave header of file %s."
    kTextWavUnsupported = 406,       // "Not supported wave format of file %s. ..."
};

// A message that has no place for the file's name, followed by " (File: %s)"
// with it, so that the burn dialog says which file failed.
std::string TextNamingFile(int number, const std::filesystem::path& path);

}  // namespace velomar::audio
