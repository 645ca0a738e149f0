#pragma once
// Helpers for the layout tests: a message box presenter that answers from a
// script and remembers what it showed, and tracks made to measure.
#include "app/MessageBox.h"
#include "layout/LayoutTrack.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velomar::layout::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    app::MessageBoxStyle style;
};

class ScriptedPresenter : public app::MessageBoxPresenter {
public:
    // Answers given in order; once they run out every box gets Cancel.
    void Answer(app::MessageAnswer answer) { answers_.push_back(answer); }

    app::MessageAnswer Show(const std::string& text, const std::string& caption,
                            app::MessageBoxStyle style) override
    {
        shown.push_back({text, caption, style});
        if (answers_.empty()) {
            return app::MessageAnswer::Cancel;
        }
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<ShownMessage> shown;

private:
    std::deque<app::MessageAnswer> answers_;
};

struct TrackSpec {
    std::string title{};
    std::string artist{};
    std::int64_t seconds = 0;
    std::string path = "/music/track.mp3";
    bool checked = true;
    bool lengthExact = true;
    bool stereo = true;
    std::uint32_t sampleRate = 44100;
};

inline std::unique_ptr<LayoutTrack> MakeTrack(const TrackSpec& wanted)
{
    auto track = std::make_unique<LayoutTrack>();
    track->title = wanted.title;
    track->artist = wanted.artist;
    track->cdBytes = wanted.seconds * disc::kCdBytesPerSecond;
    track->path = wanted.path;
    track->kind = wanted.lengthExact ? TrackKind::Mpeg : TrackKind::UnprobedMpeg;
    track->checked = wanted.checked;
    track->lengthExact = wanted.lengthExact;
    track->stereo = wanted.stereo;
    track->sampleRate = wanted.sampleRate;
    return track;
}

}  // namespace velomar::layout::test
