#pragma once
// Stand-ins for what surrounds a burn or erase session in the program: a
// user who answers each message box from a table, and burn workers that
// only record what they were asked to do.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Texts.h"
#include "burn/session/BurnWork.h"

namespace velomar::burn::test {

// Answers message boxes by their message number, in the order given for
// each number; a box with no answer left is answered Cancel (or Ok).
class ScriptedPresenter final : public app::MessageBoxPresenter {
public:
    struct Answer {
        app::MessageAnswer answer;
        std::function<void()> before;  // what the user does before pressing it
    };

    void Script(int number, std::vector<Answer> answers)
    {
        for (auto& answer : answers) {
            answers_[number].push_back(std::move(answer));
        }
    }

    app::MessageAnswer Show(const std::string& text, const std::string&, app::MessageBoxStyle style) override
    {
        const int number = NumberOf(text);
        shown.push_back(number);
        styles.push_back(style);
        auto& queue = answers_[number];
        if (queue.empty()) {
            return style.buttons == app::MessageButtons::Ok ? app::MessageAnswer::Ok : app::MessageAnswer::Cancel;
        }
        auto answer = std::move(queue.front());
        queue.pop_front();
        if (answer.before) {
            answer.before();
        }
        return answer.answer;
    }

    std::vector<int> shown;  // message numbers, 0 for a text of no known number
    std::vector<app::MessageBoxStyle> styles;

private:
    static int NumberOf(const std::string& text)
    {
        for (const auto number : {app::kTextDiscInformationError, app::kTextInsertBlank, app::kTextDriverNotReady,
                                  app::kTextNotReady, app::kTextDiscTooSmall, app::kTextOverBurn,
                                  app::kTextNoDiscToErase, app::kTextSimulateQuestion, app::kTextDriveProblem,
                                  app::kTextDiscAppendable, app::kTextDiscSessionOpen, app::kTextRewritableNotBlank}) {
            if (app::LangString(number) == text) {
                return number;
            }
        }
        return 0;
    }

    std::map<int, std::deque<Answer>> answers_;
};

// Records the session's calls, in order.
class RecordingWork final : public BurnWork {
public:
    explicit RecordingWork(std::vector<std::string>& calls, std::function<void()> onStop = {})
        : calls_(calls), onStop_(std::move(onStop))
    {
    }

    bool StartPrescan() override { return Record("StartPrescan"); }
    void StoreLevelsInLayout() override { Record("StoreLevelsInLayout"); }
    bool StartBurn() override { return Record("StartBurn"); }
    void StopAndJoin() override
    {
        Record("StopAndJoin");
        if (onStop_) {
            onStop_();
        }
    }
    // The workers end at once, as a burn's threads do that were between two
    // units of work.
    void Stop(std::function<void()> ended) override
    {
        Record("Stop");
        if (onStop_) {
            onStop_();
        }
        ended();
    }
    void Join() override { Record("Join"); }

private:
    bool Record(const char* call)
    {
        calls_.emplace_back(call);
        return true;
    }

    std::vector<std::string>& calls_;
    std::function<void()> onStop_;
};

}  // namespace velomar::burn::test
