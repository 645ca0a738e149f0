/*
 * Builds MPEG test inputs, either in memory or through programs run by the shell. Frame and Repeat
 * assemble byte streams from header bytes. EncodeSine chains sox and lame, and ReferenceSamples
 * decodes with mpg123 and counts with soxi. Both check their tools first and return an empty
 * result when one is missing or fails.
 */
#include "MpegFixtures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace velomar::test {

namespace {

struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

std::optional<std::string> Output(const std::string& command)
{
    // Only a popen failure gives nullopt. The command's exit status is not examined, and its whole
    // standard output is gathered in 256-byte reads.
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    if (!pipe) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 256> chunk{};
    std::size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
        text.append(chunk.data(), read);
    }
    return text;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

}  // namespace

std::string Frame(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::size_t length, char fill)
{
    // The body is filled first and its first four bytes then overwritten, so length must be at
    // least 4.
    std::string frame(length, fill);
    frame[0] = '\xFF';
    frame[1] = static_cast<char>(b1);
    frame[2] = static_cast<char>(b2);
    frame[3] = static_cast<char>(b3);
    return frame;
}

std::string Mpeg1Frame128k()
{
    return Frame(0xFB, 0x90, 0x64, kMpeg1Frame128kBytes);
}

std::string Repeat(const std::string& frame, std::size_t count)
{
    std::string bytes;
    bytes.reserve(frame.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes += frame;
    }
    return bytes;
}

std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (const char c : path.string()) {
        // An embedded quote becomes '\'' (close, escaped quote, reopen), so it's turns into
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool HaveTool(const std::string& name)
{
    return Run("command -v " + name + " >/dev/null 2>&1");
}

std::filesystem::path EncodeSine(const std::filesystem::path& folder, const std::string& name, int rate,
                                 int channels, double seconds, const std::string& lameOptions)
{
    if (!HaveTool("sox") || !HaveTool("lame")) {
        return {};
    }
    const auto wav = folder / (name + ".wav");
    const auto mp3 = folder / (name + ".mp3");
    // && runs lame only after sox has succeeded; the .wav is left in folder.
    const bool made = Run("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " " +
                          Quoted(wav) + " synth " + std::to_string(seconds) + " sine 440") &&
                      Run("lame --quiet " + lameOptions + " " + Quoted(wav) + " " + Quoted(mp3));
    return made ? mp3 : std::filesystem::path();
}

std::optional<std::int64_t> ReferenceSamples(const std::filesystem::path& file)
{
    if (!HaveTool("mpg123") || !HaveTool("soxi")) {
        return std::nullopt;
    }
    const auto decoded = std::filesystem::path(file.string() + ".reference.wav");
    if (!Run("mpg123 --no-gapless -q -w " + Quoted(decoded) + " " + Quoted(file) + " 2>/dev/null")) {
        return std::nullopt;
    }
    const auto samples = Output("soxi -s " + Quoted(decoded));
    // The reference .wav sits next to the input and is removed once soxi has printed its sample
    // count.
    std::filesystem::remove(decoded);
    if (!samples || samples->empty()) {
        return std::nullopt;
    }
    return std::stoll(*samples);
}

}  // namespace velomar::test
