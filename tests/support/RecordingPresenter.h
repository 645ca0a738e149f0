#pragma once
// A message-box presenter that remembers every message shown, and its icon,
// and answers OK.
#include <string>
#include <vector>

#include "app/MessageBox.h"

namespace velomar::test {

class RecordingPresenter final : public app::MessageBoxPresenter {
public:
    app::MessageAnswer Show(const std::string& text, const std::string& /*caption*/,
                            app::MessageBoxStyle style) override
    {
        shown.push_back(text);
        icons.push_back(style.icon);
        return app::MessageAnswer::Ok;
    }

    std::vector<std::string> shown;
    std::vector<app::MessageIcon> icons;
};

}  // namespace velomar::test
