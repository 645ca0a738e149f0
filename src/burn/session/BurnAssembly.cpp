/*
 * Collects the rows to burn, sums their sizes and wires a burn session from the assembly's parts.
 * AssembleBurn describes the recorder and builds a factory lambda. The session calls that lambda
 * once per burn with the chosen options, and each call makes a fresh BurnJob over the same rows
 * and driver, pointed at the window and the log and wrapped in a JobWork.
 */
#include "burn/session/BurnAssembly.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/job/BurnJob.h"
#include "burn/session/CapacityRule.h"
#include "burn/session/JobWork.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::burn {

std::vector<layout::LayoutTrack*> TracksToBurn(layout::CdLayout& cdLayout,
                                               app::MessageBoxPresenter& presenter)
{
    cdLayout.CheckSourceFormats();
    auto tracks = cdLayout.CheckedTracks();
    // The empty list is still returned after the message, and the caller decides to stop.
    if (tracks.empty()) {
        app::LangMessageBox(presenter, app::kTextSelectTrackToBurn,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
    }
    return tracks;
}

BurnLayoutSummary SummaryOf(const std::vector<layout::LayoutTrack*>& tracks)
{
    std::vector<std::int64_t> trackBytes;
    std::int64_t total = 0;
    for (const auto* track : tracks) {
        trackBytes.push_back(track->cdBytes);
        total += track->cdBytes;
    }
    // The disc size is computed from the per-track byte list rather than from the total, so
    // LayoutDiscBytes sees each track's size separately.
    return {static_cast<std::int64_t>(tracks.size()), total, LayoutDiscBytes(trackBytes)};
}

BurnSessionParts AssembleBurn(BurnAssembly assembly)
{
    auto& settings = assembly.settings;
    const auto driver = assembly.driver;
    // Usable only when there is both a driver and a transport. The last CD-Text flag is set when a
    // driver exists but says it does not write CD-Text.
    BurnRecorder recorder{assembly.transport,
                          driver != nullptr && assembly.transport != nullptr,
                          driver ? std::string(driver->Name()) : std::string(),
                          {assembly.recorderWritesCdText, settings.forceCdText != 0 || assembly.forceCdText,
                           driver && !driver->WritesCdText()},
                          assembly.writeSpeeds};
    // The lambda copies the row list and the driver pointer, but holds the settings by reference,
    // so the settings must outlive the session. It dereferences the driver, so it may run only
    // when a driver was made.
    auto makeWork = [&settings, driver, tracks = assembly.tracks, window = &assembly.window,
                     logTarget = assembly.logTarget](const BurnChoices& choices, bool writeCdText) {
        auto job = std::make_unique<BurnJob>(BurnTracksFrom(tracks),
                                             AlbumTexts{settings.albumTitle, settings.albumArtist}, *driver,
                                             BurnOptionsFrom(settings, choices, writeCdText));
        job->SetWindow(*window);
        job->SetLog(logTarget);
        return std::make_unique<JobWork>(std::move(job), tracks);
    };
    return BurnSessionParts{settings,
                            assembly.presenter,
                            std::move(recorder),
                            SummaryOf(assembly.tracks),
                            std::move(makeWork),
                            assembly.eject,
                            assembly.log,
                            std::chrono::steady_clock::now,
                            assembly.stopWithoutWaiting ? &assembly.window : nullptr,
                            std::move(assembly.runOnDrive)};
}

}  // namespace velomar::burn
