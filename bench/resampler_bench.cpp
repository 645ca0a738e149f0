// Seconds of audio converted to 44 100 Hz per second of processor time, by
// our converter and, in the same run on the same source, by sox (its default,
// high-quality rate conversion, and its quick one). sox is timed by the
// processor time its process used, which includes starting and reading and
// writing the files (from the page cache); ours is the conversion in memory,
// as the producer runs it. Processor time keeps the figures comparable on a
// machine that other work keeps busy.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "audio/pcm/SampleRateConverter.h"

namespace {

using velomar::audio::pcm::kCdSampleRate;
using velomar::audio::pcm::SampleRateConverter;

constexpr std::size_t kSeconds = 120;

// A stereo test signal: a sine on the left, another on the right.
std::vector<std::int16_t> Signal(std::uint32_t rate)
{
    std::vector<std::int16_t> samples(2 * kSeconds * rate);
    for (std::size_t frame = 0; frame < kSeconds * rate; ++frame) {
        const double time = static_cast<double>(frame) / rate;
        samples[2 * frame] = static_cast<std::int16_t>(20000 * std::sin(2 * std::numbers::pi * 1000 * time));
        samples[2 * frame + 1] =
            static_cast<std::int16_t>(20000 * std::sin(2 * std::numbers::pi * 440 * time));
    }
    return samples;
}

const std::vector<std::int16_t>& SignalAt(std::uint32_t rate)
{
    static std::map<std::uint32_t, std::vector<std::int16_t>> signals;
    auto [entry, added] = signals.try_emplace(rate);
    if (added) {
        entry->second = Signal(rate);
    }
    return entry->second;
}

class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("velomar-resampler-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

std::filesystem::path SignalFile(std::uint32_t rate)
{
    const auto file = Scratch() / ("source-" + std::to_string(rate) + ".raw");
    if (!std::filesystem::exists(file)) {
        const auto& samples = SignalAt(rate);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * 2));
    }
    return file;
}

void ReportAudioSeconds(benchmark::State& state)
{
    state.counters["audio_s_per_s"] = benchmark::Counter(
        static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The producer's way: one call per second of source, then the last part.
void ConvertWithOurs(benchmark::State& state)
{
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    const std::span<const std::int16_t> source = SignalAt(rate);
    std::vector<std::int16_t> output(2 * kCdSampleRate);
    SampleRateConverter converter;
    for (auto _ : state) {
        converter.Start(rate);
        for (std::size_t second = 0; second < kSeconds; ++second) {
            converter.Convert(source.subspan(2 * second * rate, 2 * rate), output);
            benchmark::DoNotOptimize(output.data());
        }
        converter.ConvertFinal({}, {});  // the source ends on a whole second
        benchmark::ClobberMemory();
    }
    ReportAudioSeconds(state);
}

double ChildProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void ConvertWithSox(benchmark::State& state, const std::string& rateEffect)
{
    if (std::system("sox --version > /dev/null 2>&1") != 0) {
        state.SkipWithError("sox is not installed");
        return;
    }
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    const std::string format = "-t raw -c 2 -b 16 -e signed-integer";
    const std::string command = "sox " + format + " -r " + std::to_string(rate) + " '" +
                                SignalFile(rate).string() + "' " + format + " '" +
                                (Scratch() / "out.raw").string() + "' " + rateEffect + " 2>/dev/null";
    for (auto _ : state) {
        const double before = ChildProcessorSeconds();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sox failed");
            return;
        }
        state.SetIterationTime(ChildProcessorSeconds() - before);
    }
    ReportAudioSeconds(state);
}

void ConvertWithSoxDefault(benchmark::State& state)
{
    ConvertWithSox(state, "rate 44100");
}

void ConvertWithSoxQuick(benchmark::State& state)
{
    ConvertWithSox(state, "rate -q 44100");
}

BENCHMARK(ConvertWithOurs)->Arg(48000)->Arg(22050)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertWithSoxDefault)->Arg(48000)->Arg(22050)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ConvertWithSoxQuick)->Arg(48000)->Arg(22050)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
