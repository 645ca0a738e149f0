// Replies of a drive are outside input: sense data of any length, tables of
// contents and mode pages whose length fields may lie, disc and track
// information cut short. Each must decode without reading past what arrived.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drive/mmc/MmcOperations.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/SgIoExchange.h"
#include "drive/mmc/Toc.h"

namespace {

using namespace velomar::drive;

// Aborting turns a broken expectation into a crash that the fuzzer reports along with the input
// that caused it.
void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Answers every command with the fuzz input as the data that arrived.
class ReplayChannel final : public transport::CommandChannel {
public:
    explicit ReplayChannel(std::span<const std::uint8_t> reply) : reply_(reply) {}

    // Every command ends with Good status. A data-in command gets as many leading input bytes as
    // its buffer holds: 300 input bytes into a 56-byte buffer copy 56, and 56 is reported as
    // transferred.
    transport::ScsiResult Execute(const transport::ScsiCommand& command) override
    {
        transport::ScsiResult result;
        result.status = transport::ScsiStatus::Good;
        if (command.direction == transport::DataDirection::In) {
            const std::size_t given = std::min(reply_.size(), command.dataIn.size());
            std::copy_n(reply_.begin(), given, command.dataIn.begin());
            result.transferred = given;
        }
        return result;
    }

private:
    // This is a view of the fuzzer's bytes, not a copy, so the channel must not outlive the input.
    std::span<const std::uint8_t> reply_;
};

void DecodeSense(std::span<const std::uint8_t> data)
{
    const transport::SenseData sense = transport::SenseData::FromDevice(data);
    Require(sense.length <= transport::SenseData::kKeptBytes);
    Require(sense.Key() <= 0x0F);
    Require(!mmc::SenseLine(sense).empty());
    (void)sense.IsLongWriteInProgress();
}

void DecodeToc(std::span<const std::uint8_t> data)
{
    // The same bytes are parsed with the MSF flag off and then on. A table that parses holds 1 to
    // 100 entries and ends with the lead-out.
    for (const bool msf : {false, true}) {
        if (const auto toc = mmc::ParseToc(data, msf)) {
            Require(!toc->entries.empty() && toc->entries.size() <= 100);
            Require(toc->entries.back().track == velomar::disc::kLeadOutTrack);
        }
    }
}

void DecodeReplies(std::span<const std::uint8_t> data)
{
    ReplayChannel channel(data);
    (void)mmc::ReadDiscState(channel);
    (void)mmc::ReadLeadIn(channel);
    (void)mmc::NextWritableAddress(channel);
    (void)mmc::IsWriter(channel);
    // The page is read with a 56-byte limit, so a page that decodes must fit in 56 bytes. It is
    // then sent back unchanged.
    if (const auto page = mmc::ModeSensePage(channel, 0x05, 56)) {
        Require(page->page.size() <= 56);
        (void)mmc::ModeSelectPage(channel, *page);
    }
}

void DecodeKernelAnswer(std::span<const std::uint8_t> data)
{
    // The first five bytes set the header fields, and the same input also fills the sense buffer
    // from its start.
    if (data.size() < 8) {
        return;
    }
    std::array<std::uint8_t, 6> cdb{};
    std::vector<std::uint8_t> buffer(64);
    transport::SgIoExchange exchange;
    Require(transport::PrepareSgIo(transport::ScsiCommand::Read(cdb, buffer), exchange));
    exchange.header.status = data[0];
    exchange.header.host_status = data[1];
    exchange.header.driver_status = data[2];
    exchange.header.sb_len_wr = data[3];
    // The signed byte times 16 spans -2048 to 2032, past the 64-byte buffer in both directions.
    // For example, 0xFC gives -64.
    exchange.header.resid = static_cast<int>(static_cast<std::int8_t>(data[4])) * 16;
    std::copy_n(data.begin(), std::min(data.size(), exchange.sense.size()), exchange.sense.begin());
    const transport::ScsiResult result = transport::SgIoResult(exchange);
    Require(result.transferred <= buffer.size());
    Require(result.sense.length <= transport::SenseData::kKeptBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    DecodeSense(input);
    DecodeToc(input);
    DecodeReplies(input);
    DecodeKernelAnswer(input);
    return 0;
}
