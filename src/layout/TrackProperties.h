#pragma once
// What the property sheet of a layout track shows beside the file's icon,
// name and type (which the desktop asks its own services for): the General
// page's texts, and whether the track has an ID3 Tag page.
#include <string>

#include "app/TextIds.h"
#include "layout/LayoutTrack.h"

namespace velomar::layout {

struct GeneralPageTexts {
    std::string location;   // the folder holding the file
    std::string size;       // "%d Bytes"; empty when the file cannot be found
    std::string length;     // "mm:ss" of the track's CD audio
    std::string infoLabel;  // "MPEG Info:" or "PCM Info:"
    std::string infoText;   // the track's format description
};

GeneralPageTexts GeneralPage(const LayoutTrack& track);

// MP3 tracks have an ID3 Tag page, FLAC, Ogg Vorbis and Opus tracks a Tag
// page of the same fields; WAV tracks have none.
bool HasTagPage(const LayoutTrack& track);

// The label of the General page's format text: "MPEG Info:", "PCM Info:" or
// "Stream Info:".
app::TextId InfoLabelText(const LayoutTrack& track);

}  // namespace velomar::layout
