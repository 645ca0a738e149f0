// The burn producer filling its queue: how fast it decodes, converts and
// queues a track ahead of the writer, and (run under /usr/bin/time -v, as
// bench/convert_vs_peers.sh does) the memory a full queue of 100 one-second
// blocks takes. The track is the MP3 or WAV file named by VELOMAR_BENCH_TRACK.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "audio/pcm/PcmQueue.h"
#include "audio/pcm/SampleRateConverter.h"
#include "audio/producer/CdBlockBuilder.h"
#include "audio/producer/ProducerThread.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace {

using namespace velomar;

std::filesystem::path BenchTrack()
{
    const char* track = std::getenv("VELOMAR_BENCH_TRACK");
    return track == nullptr ? std::filesystem::path{} : std::filesystem::path(track);
}

// Runs the producer until the queue holds its 100 blocks, then stops it.
void FillProducerQueue(benchmark::State& state)
{
    const auto track = BenchTrack();
    if (track.empty()) {
        state.SkipWithError("set VELOMAR_BENCH_TRACK to an MP3 or WAV file of at least 100 seconds");
        return;
    }
    for (auto _ : state) {
        platform::Event stop;
        audio::pcm::PcmQueue queue(stop);
        platform::QueueTarget dialog;
        const audio::ProducerJob job{{{track, 0.9}}, queue, stop, dialog, nullptr, audio::mpeg::kDefaultWatchDog};
        auto producer = std::async(std::launch::async, [&] { return audio::RunProducer(job); });
        while (queue.Count() < audio::pcm::PcmQueue::kCapacity &&
               producer.wait_for(std::chrono::milliseconds(1)) == std::future_status::timeout) {
        }
        state.PauseTiming();
        stop.Set();
        producer.get();
        state.ResumeTiming();
    }
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(audio::pcm::PcmQueue::kCapacity) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(FillProducerQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

class DiscardingSink final : public audio::BlockSink {
public:
    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t) override
    {
        benchmark::DoNotOptimize(block->samples.data());
        return true;
    }
};

// One second of 48 kHz stereo made a CD block: conversion and scaling.
void BuildConvertedSecond(benchmark::State& state)
{
    DiscardingSink sink;
    audio::CdBlockBuilder builder(sink);
    builder.Start(48000, 2, 0.9);
    std::vector<std::int16_t> second(2 * 48000);
    for (std::size_t i = 0; i < second.size(); ++i) {
        second[i] = static_cast<std::int16_t>((i * 7919) % 20000 - 10000);
    }
    for (auto _ : state) {
        builder.Add(second);
    }
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildConvertedSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
