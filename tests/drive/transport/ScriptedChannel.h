/*
 * Answers each command with the next queued ScriptedAnswer, or with a Good answer and no data or
 * sense once the queue is empty. A copy of every command is kept in sentCommands so tests can
 * check what was sent. Answers must be queued with Answer before the commands they belong to.
 */
#pragma once
// A command channel that answers from a script and records what it was sent.
#include <deque>
#include <vector>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::test {

struct ScriptedAnswer {
    transport::ScsiStatus status = transport::ScsiStatus::Good;
    std::vector<std::uint8_t> data;  // copied into the reader's buffer, as much as fits
    std::vector<std::uint8_t> sense;
};

struct SentCommand {
    std::vector<std::uint8_t> cdb;
    transport::DataDirection direction = transport::DataDirection::None;
    std::size_t length = 0;
    std::vector<std::uint8_t> dataOut;
};

class ScriptedChannel final : public transport::CommandChannel {
public:
    transport::ScsiResult Execute(const transport::ScsiCommand& command) override
    {
        SentCommand sent{
            {command.cdb.begin(), command.cdb.end()}, command.direction, command.DataLength(), {}};
        sent.dataOut.assign(command.dataOut.begin(), command.dataOut.end());
        sentCommands.push_back(sent);
        ScriptedAnswer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        transport::ScsiResult result;
        result.status = answer.status;
        result.sense = transport::SenseData::FromDevice(answer.sense);
        if (command.direction == transport::DataDirection::In) {
            // A read gets at most the buffer's size. For example, 36 scripted bytes into a
            // 100-byte buffer report 36 transferred, and 200 scripted bytes into the same buffer
            // report 100.
            const std::size_t given = std::min(answer.data.size(), command.dataIn.size());
            std::copy_n(answer.data.begin(), given, command.dataIn.begin());
            result.transferred = given;
        } else {
            // Writes and no-data commands report their full length as transferred, whatever the
            // script holds.
            result.transferred = command.DataLength();
        }
        return result;
    }

    void Answer(ScriptedAnswer answer) { answers.push_back(std::move(answer)); }

    std::deque<ScriptedAnswer> answers;
    std::vector<SentCommand> sentCommands;
};

// Fixed-format sense, 18 bytes in all: response code in byte 0, key in byte 2, additional length
// 10 in byte 7, code and qualifier in bytes 12 and 13.
inline std::vector<std::uint8_t> SenseBytes(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    std::vector<std::uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    sense[7] = 10;
    sense[12] = code;
    sense[13] = qualifier;
    return sense;
}

}  // namespace velomar::drive::test
