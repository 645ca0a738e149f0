#pragma once
// The image recorder behind the program's own transport, as a recorder
// driver meets it, with two things a test may add in between: a command
// answered here instead of by the recorder (a command it does not know, a
// BLANK that does nothing), and a gate that holds one chosen command until
// the test lets it through, so that a cancel can arrive at a known stage.
// Also a message target that records what workers post and send.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedDrive.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"

namespace velomar::test {

class InterceptingDevice final : public drive::transport::ScsiDevice {
public:
    using Answer = std::function<std::optional<drive::transport::ScsiResult>(const drive::transport::ScsiCommand&)>;
    using Match = std::function<bool(const drive::transport::ScsiCommand&)>;

    explicit InterceptingDevice(std::shared_ptr<drive::EmulatedDrive> drive) : drive_(std::move(drive)) {}

    std::string Path() const override { return "Velomar image recorder"; }
    drive::transport::OpenOutcome Open() override { return drive::transport::OpenOutcome{true, false, {}}; }
    void Close() override {}
    std::optional<drive::transport::DeviceAddress> Address() override { return std::nullopt; }

    drive::transport::ScsiResult Execute(const drive::transport::ScsiCommand& command) override
    {
        Answer answer;
        bool hold = false;
        {
            std::lock_guard lock(mutex_);
            answer = answer_;
            hold = holdWhen_ && !held_ && holdWhen_(command);
            held_ = held_ || hold;
        }
        if (hold) {
            reached_.Set();
            release_.Wait();
        }
        if (answer) {
            if (std::optional<drive::transport::ScsiResult> result = answer(command)) {
                return *result;
            }
        }
        return drive_->Execute(command);
    }

    void AnswerWith(Answer answer)
    {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

    // Holds the first command that matches until Release.
    void HoldFirst(Match match)
    {
        std::lock_guard lock(mutex_);
        holdWhen_ = std::move(match);
    }
    // True once a held command has arrived (waits at most 30 s).
    bool WaitUntilHeld() const { return reached_.WaitFor(std::chrono::seconds(30)); }
    void Release() { release_.Set(); }

private:
    std::shared_ptr<drive::EmulatedDrive> drive_;
    std::mutex mutex_;
    Answer answer_;
    Match holdWhen_;
    bool held_ = false;
    platform::Event reached_;
    platform::Event release_;
};

class InterceptingProvider final : public drive::transport::DeviceProvider {
public:
    explicit InterceptingProvider(std::shared_ptr<InterceptingDevice> device) : device_(std::move(device)) {}
    std::vector<std::shared_ptr<drive::transport::ScsiDevice>> Devices() override { return {device_}; }

private:
    std::shared_ptr<InterceptingDevice> device_;
};

struct RecorderBench {
    explicit RecorderBench(drive::emulated::DiscPreset preset = drive::emulated::DiscPreset::BlankCdR80)
        : drive(std::make_shared<drive::EmulatedDrive>(temp / "images", preset)),
          device(std::make_shared<InterceptingDevice>(drive)),
          transport(std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr))
    {
        transport->AddProvider(std::make_shared<InterceptingProvider>(device));
        EXPECT_TRUE(transport->Init(0, true)) << transport->LastProblem();
        drive->ClearLog();
    }
    ~RecorderBench() { device->Release(); }

    std::filesystem::path Images() const { return temp / "images"; }

    TempFolder temp;
    std::shared_ptr<drive::EmulatedDrive> drive;
    std::shared_ptr<InterceptingDevice> device;
    std::unique_ptr<drive::transport::ScsiTransport> transport;
};

// Records every message; a sent one is answered with 0 at once.
class RecordingTarget final : public platform::MessageTarget {
public:
    void Post(platform::Message message) override { Record(std::move(message)); }
    std::intptr_t Send(platform::Message message) override
    {
        Record(std::move(message));
        return 0;
    }

    // Waits (at most 30 s) until a message with `id` has arrived.
    bool WaitFor(int id)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return CountLocked(id) > 0; });
    }

    std::vector<int> Ids() const
    {
        std::lock_guard lock(mutex_);
        std::vector<int> ids;
        for (const platform::Message& message : messages_) {
            ids.push_back(message.id);
        }
        return ids;
    }
    std::size_t Count(int id) const
    {
        std::lock_guard lock(mutex_);
        return CountLocked(id);
    }
    // The texts of the messages with `id`, in order.
    std::vector<std::string> Texts(int id) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const platform::Message& message : messages_) {
            if (message.id == id) {
                texts.push_back(message.text);
            }
        }
        return texts;
    }
    // Takes the records of the messages with `id` that carry a T.
    template <class T>
    std::vector<T> Records(int id)
    {
        std::lock_guard lock(mutex_);
        std::vector<T> records;
        for (platform::Message& message : messages_) {
            if (message.id == id) {
                if (std::unique_ptr<T> record = message.record.Take<T>()) {
                    records.push_back(*record);
                }
            }
        }
        return records;
    }
    std::vector<platform::Message> Take()
    {
        std::lock_guard lock(mutex_);
        return std::move(messages_);
    }

private:
    void Record(platform::Message message)
    {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
        }
        arrived_.notify_all();
    }
    std::size_t CountLocked(int id) const
    {
        return static_cast<std::size_t>(std::count_if(
            messages_.begin(), messages_.end(), [&](const platform::Message& m) { return m.id == id; }));
    }

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<platform::Message> messages_;
};

// The opcodes of the recorder's command log, in order.
inline std::vector<std::uint8_t> Opcodes(const std::vector<drive::LoggedCommand>& log)
{
    std::vector<std::uint8_t> opcodes;
    for (const drive::LoggedCommand& command : log) {
        opcodes.push_back(command.cdb.empty() ? 0xFF : command.cdb[0]);
    }
    return opcodes;
}

inline std::int32_t WriteLba(std::span<const std::uint8_t> cdb)
{
    return static_cast<std::int32_t>(std::uint32_t{cdb[2]} << 24 | std::uint32_t{cdb[3]} << 16 |
                                     std::uint32_t{cdb[4]} << 8 | std::uint32_t{cdb[5]});
}

inline std::int32_t WriteLba(const drive::LoggedCommand& command)
{
    return WriteLba(command.cdb);
}

inline std::uint16_t WriteBlocks(const drive::LoggedCommand& command)
{
    return static_cast<std::uint16_t>(command.cdb[7] << 8 | command.cdb[8]);
}

}  // namespace velomar::test
