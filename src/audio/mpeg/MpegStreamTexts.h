#pragma once
// Numbers of the string-table messages that MPEG measurement shows.

namespace velomar::audio::mpeg {

enum MpegTextNumber : int {
    kTextVbrLine = 186,       // "VBR %dkbit\t%dframes\n"
    kTextCbrLine = 187,       // "%dkbit\t\t%dframes\n"
    kTextRateLine = 188,      // "%dHz\t\t%s"
    kTextCantOpenFile = 400,  // "Can't open file %s."
    kTextCantAllocMemory = 401,
    kTextReadErrorWhileDecoding = 402,
    kTextFileSuffix = 403,  // " (File: %s)\n"
    kTextVersion1 = 407,
    kTextVersion2 = 408,
    kTextVersion25 = 409,
    kTextReserved = 410,
    kTextLayerI = 411,
    kTextLayerII = 412,
    kTextLayerIII = 413,
    kTextStereo = 414,
    kTextJointStereo = 415,
    kTextDualChannel = 416,
    kTextSingleChannel = 417,
};

}  // namespace velomar::audio::mpeg
