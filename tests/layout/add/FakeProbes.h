#pragma once
// Probes that stand in for the audio side: they deliver tracks the way the
// real ones do (posted for adds, sent for estimates), remember what they were
// asked, fail where told, and can hold a file until the test lets it go.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "layout/add/AddQueueProbes.h"
#include "layout/LayoutTrack.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::layout::test {

class FakeProbes final : public add::SourceProbes {
public:
    bool ProbeWav(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                  std::string& error) override;
    bool ProbeMpeg(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                   std::string& error) override;
    bool ProbeCoded(const add::AddRequest& request, platform::MessageTarget& mainWindow, int& delivered,
                    std::string& error) override;
    void EstimateSource(const std::filesystem::path& file, std::uintmax_t fileLength,
                      platform::MessageTarget& mainWindow) override;
    add::TrackTags ReadTags(const std::filesystem::path& file) override;

    // Files whose name is this fail with "cannot probe <name>".
    void FailFile(const std::string& name);
    // Probing or estimating the file of this name signals `reached` and then
    // waits until `release` is set.
    void HoldFile(const std::string& name);
    platform::Event reached;
    platform::Event release;

    void SetTags(const std::filesystem::path& file, add::TrackTags tags);

    // "wav:<name>", "mp3:<name>", "coded:<name>" or "estimate:<name>", in call order.
    std::vector<std::string> Calls() const;
    std::vector<std::filesystem::path> TagReads() const;

private:
    bool Probe(const std::string& kind, const add::AddRequest& request, platform::MessageTarget& mainWindow,
               int& delivered, std::string& error);
    void Record(const std::string& call, const std::filesystem::path& file);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::filesystem::path> tagReads_;
    std::map<std::filesystem::path, add::TrackTags> tags_;
    std::string failing_;
    std::string held_;
};

}  // namespace velomar::layout::test
