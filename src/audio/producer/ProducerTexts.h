#pragma once
// Numbers of the string-table messages that producing audio shows, beyond
// those it shares with MPEG measurement.
#include "audio/MpegStreamTexts.h"

namespace velomar::audio {

enum ProducerTextNumber : int {
    kTextInitializingDecoder = 404,  // "Error while Initializing MPEG decorder."
    kTextWavHeaderRead = 405,        // "Error while reading wave header of file %s."
    kTextWavUnsupported = 406,       // "Not supported wave format of file %s. ..."
};

}  // namespace velomar::audio
