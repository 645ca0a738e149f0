// Inputs far larger than usual stay linear: a playlist of tens of thousands
// of entries read into the layout, and a CDDB entry of 65 000 track titles
// for a two-track disc, parsed and stored in a Cdplayer.ini of two thousand
// discs. Prints the time per run; "one by one" is the old way of inserting,
// row after row, for comparison at sizes it still finishes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "import/cddb/ReplyParsers.h"
#include "import/localdb/LocalDiscDatabase.h"
#include "layout/CdLayout.h"
#include "layout/playlist/PlaylistReader.h"

namespace {

using namespace velomar;

// Answers Ok to every message box, so the layout never waits on a dialog while a benchmark runs.
class SilentPresenter final : public app::MessageBoxPresenter {
public:
    app::MessageAnswer Show(const std::string&, const std::string&, app::MessageBoxStyle) override
    {
        return app::MessageAnswer::Ok;
    }
};

// Builds an extended M3U playlist: the header line, then an #EXTINF line and a path for each
// entry. Entry 3, for example, gives "#EXTINF:180, Artist - Title 3" and "/music/track3.mp3".
std::string M3uOf(std::int64_t entries)
{
    std::string text = "#EXTM3U\n";
    for (std::int64_t entry = 0; entry < entries; ++entry) {
        text += "#EXTINF:180, Artist - Title " + std::to_string(entry) + "\n/music/track" +
                std::to_string(entry) + ".mp3\n";
    }
    return text;
}

// The track the add queue would deliver for an entry: checked, length known.
std::unique_ptr<layout::LayoutTrack> TrackFor(const layout::playlist::PlaylistEntry& entry)
{
    auto track = std::make_unique<layout::LayoutTrack>();
    track->path = entry.path;
    // The title is the file name without its extension, such as "track3".
    track->title = entry.path.stem().string();
    // The size is 180 seconds at 176 400 bytes a second, which is 31 752 000 bytes. This matches
    // the 180 in each #EXTINF line.
    track->cdBytes = 180 * 176400;
    track->lengthExact = true;
    track->checked = true;
    track->kind = layout::TrackKind::Mpeg;
    track->sampleRate = 44100;
    track->stereo = true;
    return track;
}

void OpenPlaylist(benchmark::State& state, bool oneByOne)
{
    // The playlist text is built once, outside the timed loop, so each run times only the parsing,
    // the building of the tracks and the insertion.
    const std::string text = M3uOf(state.range(0));
    for (auto _ : state) {
        // A fresh presenter and layout each run, so every run inserts into an empty layout.
        SilentPresenter presenter;
        layout::CdLayout layout(presenter, nullptr);
        const auto entries = layout::playlist::ParseM3u(text, "/music/list.m3u");
        std::vector<std::unique_ptr<layout::LayoutTrack>> tracks;
        for (const auto& entry : entries) {
            tracks.push_back(TrackFor(entry));
        }
        // Both ways get the same list of tracks. One hands them to InsertTrack one at a time; the
        // other passes the whole vector to InsertTracks in a single call.
        if (oneByOne) {
            for (auto& track : tracks) {
                layout.InsertTrack(std::move(track));
            }
        } else {
            layout.InsertTracks(std::move(tracks));
        }
        // Reading the totals makes the benchmark use the finished layout, so the insert work
        // cannot be dropped.
        benchmark::DoNotOptimize(layout.Totals());
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void OpenPlaylistInOneBatch(benchmark::State& state)
{
    OpenPlaylist(state, false);
}
BENCHMARK(OpenPlaylistInOneBatch)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void OpenPlaylistOneByOne(benchmark::State& state)
{
    OpenPlaylist(state, true);
}
// Only one iteration, at sizes up to 5000 entries, because the row-by-row insert is what is being
// compared at sizes it can still finish.
BENCHMARK(OpenPlaylistOneByOne)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string HugeCddbEntry()
{
    // The reply is an HTTP header, a 210 status line and a DTITLE line. The loop adds TTITLE0
    // through TTITLE64999, and a line holding only "." ends the entry.
    std::string reply = "HTTP/1.0 200 OK\r\n\r\n210 rock 0c016602 CD database entry follows\r\nDTITLE=Many / Titles\r\n";
    for (int number = 0; number < 65000; ++number) {
        reply += "TTITLE" + std::to_string(number) + "=t\r\n";
    }
    return reply + ".\r\n";
}

void ParseAndStoreHugeCddbEntry(benchmark::State& state)
{
    const std::string reply = HugeCddbEntry();
    // A scratch folder in the temporary directory holds the Cdplayer.ini that each run rewrites.
    // It is removed after the last run.
    const auto folder = std::filesystem::temp_directory_path() / "velomar-bench-cdplayer";
    std::filesystem::create_directories(folder);
    const auto file = folder / "Cdplayer.ini";
    std::string discs;
    // Builds 2000 sections, numbered 100000 to 101999, each for a two-track disc with an artist, a
    // title, two track names and NumTracks=2.
    for (int disc = 0; disc < 2000; ++disc) {
        discs += "[" + std::to_string(100000 + disc) + "]\nArtist=A\nTitle=T\n0=One\n1=Two\nNumTracks=2\n";
    }
    const import::localdb::LocalDiscDatabase database(file, true);
    for (auto _ : state) {
        // With the clock paused, the file is rewritten to the same 2000 discs before each store.
        // Every run then stores into the same file, not one grown by earlier runs.
        state.PauseTiming();
        {
            std::FILE* out = std::fopen(file.c_str(), "w");
            std::fwrite(discs.data(), 1, discs.size(), out);
            std::fclose(out);
        }
        state.ResumeTiming();
        // The 2 is the disc's track count, set against the reply's 65 000 titles.
        const auto parsed = import::cddb::ParseReadReply(reply, 2);
        import::localdb::DiscNamesToStore names{"Many", "Titles", parsed.titles.tracks};
        benchmark::DoNotOptimize(database.StoreDiscNames(0xc0c67, names));
    }
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(ParseAndStoreHugeCddbEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
