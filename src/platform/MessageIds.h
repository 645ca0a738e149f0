#pragma once
// Every numbered message a worker sends to a window, in one place. The
// numbers keep the classic window-message values (WM_USER + n).
#include "platform/Messages.h"

namespace velomar::platform {

enum MessageId : int {
    // Normalization pre-scan
    WM_PRESCAN_PROGRESS = kUserMessageBase + 200,  // 1224
    WM_PRESCAN_DONE = kUserMessageBase + 201,      // 1225
    // Burn writer and producer
    WM_BURN_WRITING = kUserMessageBase + 202,      // 1226
    WM_PRODUCER_ERROR = kUserMessageBase + 203,    // 1227
    WM_LEADIN_PROGRESS = kUserMessageBase + 204,   // 1228
    WM_WRITE_PROGRESS = kUserMessageBase + 205,    // 1229
    WM_FINISH_PROGRESS = kUserMessageBase + 206,   // 1230
    WM_BURN_DONE = kUserMessageBase + 207,         // 1231
    WM_DATA_DONE = kUserMessageBase + 208,         // 1232
    // The stopped burn's threads have all ended and its queue is empty
    WM_BURN_WORK_ENDED = kUserMessageBase + 209,   // 1233
    // Layout: a new track is ready (the payload is the track)
    WM_ENTRY_READY = kUserMessageBase + 210,       // 1234
    WM_FLUSHING = kUserMessageBase + 213,          // 1237
    WM_PLEASE_WAIT = kUserMessageBase + 214,       // 1238
    // Extraction
    WM_EXTRACTED_FILE = kUserMessageBase + 215,    // 1239
    WM_EXTRACT_TRACK = kUserMessageBase + 216,     // 1240
    WM_EXTRACT_DONE = kUserMessageBase + 217,      // 1241
    WM_EXTRACT_PROGRESS = kUserMessageBase + 218,  // 1242
    WM_EXTRACT_ERROR = kUserMessageBase + 219,     // 1243
    // The import dialog's reader found a disc inserted (first parameter 1)
    // or removed (0)
    WM_MEDIA_CHANGED = kUserMessageBase + 460,     // 1484
    // A question a drive worker asks through the window that started it (the
    // record is the question; the answer is the button plus 1, 0 when the
    // window has gone)
    WM_SHOW_MESSAGE_BOX = kUserMessageBase + 471,  // 1495
    // A folder search ended, stopped or not: the number of files found and
    // the run's number, so that the report of an earlier run is told apart
    WM_SEARCH_FINISHED = kUserMessageBase + 221,   // 1245
    // A checked row was measured off the window's thread: the row's key, 1
    // when measured (the payload is the measured track) or 0 when it failed
    WM_MEASURE_DONE = kUserMessageBase + 230,      // 1254
    // Verifying a burned disc: started, progress (compared, total), and the
    // report as the record of the last.
    WM_VERIFY_STARTED = kUserMessageBase + 240,    // 1264
    WM_VERIFY_PROGRESS = kUserMessageBase + 241,   // 1265
    WM_VERIFY_DONE = kUserMessageBase + 242,       // 1266
    // CDDB exchange
    WM_CDDB_ERROR = kUserMessageBase + 600,        // 1624
    WM_CDDB_STATUS = kUserMessageBase + 601,       // 1625
    WM_CDDB_MATCHES = kUserMessageBase + 602,      // 1626
    WM_CDDB_TITLES = kUserMessageBase + 603,       // 1627
    // A line for the log window
    WM_LOG_TEXT = kUserMessageBase + 605,          // 1629
    // Update check
    WM_UPDATE_AVAILABLE = kUserMessageBase + 607,  // 1631
    WM_UPDATE_LATEST = kUserMessageBase + 608,     // 1632
    WM_UPDATE_ERROR = kUserMessageBase + 609,      // 1633
    // The player's output has played a buffer (the record is a BufferDone)
    WM_BUFFER_DONE = kUserMessageBase + 610,       // 1634
    // Erasing
    WM_ERASE_PROGRESS = kUserMessageBase + 611,    // 1635
    WM_ERASE_DONE = kUserMessageBase + 612,        // 1636
    // The erase failed: the text says why
    WM_ERASE_FAILED = kUserMessageBase + 613,      // 1637
};

}  // namespace velomar::platform
