/*
 * Turns executed SCSI commands into CommandRecords and converts them to and from tab-separated log
 * lines. RecordOf captures a command with its result and timing. FormatCommandRecord writes the
 * nine fields, and ParseCommandRecord splits a line back into them, checking each field before it
 * builds a record. A record reads back equal only if its device has no tab, CR or LF and is not
 * "-", since both of those are rewritten.
 */
#include "drive/transport/CommandLog.h"

#include <charconv>

namespace velomar::drive::transport {

namespace {

constexpr std::size_t kFieldCount = 9;
constexpr std::string_view kNone = "-";

// Each byte becomes two uppercase digits, high nibble first: {0x2A, 0x05} gives "2A05". No bytes
// at all gives "-".
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty()) {
        return std::string(kNone);
    }
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[static_cast<std::size_t>(byte >> 4)]);
        text.push_back(kDigits[static_cast<std::size_t>(byte & 0x0F)]);
    }
    return text;
}

// Each pair of characters must parse completely as base 16, and lowercase digits are accepted too.
// An empty text or one of odd length is rejected, while "-" gives no bytes.
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    if (text == kNone) {
        return bytes;
    }
    if (text.empty() || text.size() % 2 != 0) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at < text.size(); at += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
        if (error != std::errc{} || end != text.data() + at + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The whole text must be consumed, so empty text, signs, spaces or an out-of-range value all give
// nullopt.
template <typename Number>
std::optional<Number> FromDecimal(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view DirectionName(DataDirection direction)
{
    switch (direction) {
        case DataDirection::In:
            return "in";
        case DataDirection::Out:
            return "out";
        case DataDirection::None:
            break;
    }
    // Any value outside In and Out, None included, is written as "none".
    return "none";
}

std::optional<DataDirection> DirectionFrom(std::string_view text)
{
    if (text == "in") {
        return DataDirection::In;
    }
    if (text == "out") {
        return DataDirection::Out;
    }
    if (text == "none") {
        return DataDirection::None;
    }
    return std::nullopt;
}

// The record stays nullopt, so a caller tells a bad line from a comment by its non-empty error.
ParsedCommandLine Refused(std::string why)
{
    ParsedCommandLine parsed;
    parsed.error = std::move(why);
    return parsed;
}

}  // namespace

CommandRecord RecordOf(std::string device, const ScsiCommand& command, const ScsiResult& result,
                       std::chrono::milliseconds taken)
{
    CommandRecord record;
    record.device = std::move(device);
    record.cdb.assign(command.cdb.begin(), command.cdb.end());
    record.direction = command.direction;
    record.length = command.DataLength();
    record.status = result.status;
    // Sense is copied only for CHECK CONDITION, and only its first sense.length bytes.
    if (result.status == ScsiStatus::CheckCondition) {
        record.sense.assign(result.sense.bytes.begin(),
                            result.sense.bytes.begin() + static_cast<std::ptrdiff_t>(result.sense.length));
    }
    record.transferred = result.transferred;
    record.milliseconds = taken.count();
    // Only data of at most kLoggedDataOutLimit bytes is kept, so the audio of a large WRITE is
    // left out while cue sheets and mode pages stay.
    if (command.direction == DataDirection::Out && command.dataOut.size() <= kLoggedDataOutLimit) {
        record.dataOut.assign(command.dataOut.begin(), command.dataOut.end());
    }
    return record;
}

std::string FormatCommandRecord(const CommandRecord& record)
{
    std::string line = record.device.empty() ? std::string(kNone) : record.device;
    // These characters become spaces so the device can never add fields. A device that is
    // literally "-" will read back as empty.
    for (char& character : line) {
        if (character == '\t' || character == '\n' || character == '\r') {
            character = ' ';
        }
    }
    line += '\t' + Hex(record.cdb);
    line += '\t' + std::string(DirectionName(record.direction));
    line += '\t' + std::to_string(record.length);
    line += '\t' + std::to_string(static_cast<int>(record.status));
    line += '\t' + Hex(record.sense);
    line += '\t' + std::to_string(record.transferred);
    line += '\t' + std::to_string(record.milliseconds);
    line += '\t' + Hex(record.dataOut);
    return line;
}

ParsedCommandLine ParseCommandRecord(std::string_view line)
{
    // Trailing CR and LF are stripped, so lines from CRLF files parse the same way.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    // A comment or an empty line gives neither a record nor an error.
    if (line.empty() || line.front() == '#') {
        return {};
    }
    std::vector<std::string_view> fields;
    // The line is split at every tab, so a trailing tab yields an empty last field, which then
    // fails its check.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (fields.size() != kFieldCount) {
        return Refused(std::to_string(fields.size()) + " fields where " + std::to_string(kFieldCount) + " belong");
    }
    CommandRecord record;
    record.device = fields[0] == kNone ? std::string() : std::string(fields[0]);
    const auto cdb = FromHex(fields[1]);
    const auto direction = DirectionFrom(fields[2]);
    const auto length = FromDecimal<std::size_t>(fields[3]);
    const auto status = FromDecimal<int>(fields[4]);
    const auto sense = FromHex(fields[5]);
    const auto transferred = FromDecimal<std::size_t>(fields[6]);
    const auto milliseconds = FromDecimal<std::int64_t>(fields[7]);
    const auto dataOut = FromHex(fields[8]);
    // The checks run in order and the first failure gives the error. The data sent may not be
    // longer than the stated length.
    if (!cdb || cdb->empty() || cdb->size() > 16) {
        return Refused("the CDB is not 1 to 16 hex bytes");
    }
    if (!direction) {
        return Refused("the direction is not none, in or out");
    }
    if (!length || !transferred || !milliseconds) {
        return Refused("a length, count or time is not a number");
    }
    if (!status || *status < 0 || *status > 2) {
        return Refused("the status is not 0, 1 or 2");
    }
    if (!sense || !dataOut || dataOut->size() > *length) {
        return Refused("the sense or the data sent is not hex bytes within the length");
    }
    record.cdb = *cdb;
    record.direction = *direction;
    record.length = *length;
    record.status = static_cast<ScsiStatus>(*status);
    record.sense = *sense;
    record.transferred = *transferred;
    record.milliseconds = *milliseconds;
    record.dataOut = *dataOut;
    ParsedCommandLine parsed;
    parsed.record = std::move(record);
    return parsed;
}

}  // namespace velomar::drive::transport
