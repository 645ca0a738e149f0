#pragma once
// Message boxes on a terminal. A question is asked on the terminal when
// standard input is one; otherwise each question takes the answer its
// command-line option gives (No, or Cancel, when the option was not given),
// and says so, so that a script's log shows why a burn did or did not go on.
#include <cstdio>
#include <map>
#include <string>

#include "app/MessageBox.h"

namespace velomar::cli {

class TerminalPresenter final : public app::MessageBoxPresenter {
public:
    // `interactive`: ask on the terminal. Output goes to `out` (standard error).
    explicit TerminalPresenter(bool interactive, std::FILE* out = stderr);

    // The answer to message `number` when nobody can be asked.
    void AnswerWithoutAsking(app::TextId number, app::MessageAnswer answer);

    app::MessageAnswer Show(const std::string& text, const std::string& caption,
                            app::MessageBoxStyle style) override;

    // Standard input is a terminal.
    static bool InputIsTerminal();

private:
    app::MessageAnswer Ask(app::MessageBoxStyle style);
    app::MessageAnswer Preset(const std::string& text, app::MessageBoxStyle style) const;

    bool interactive_;
    std::FILE* out_;
    std::map<app::TextId, app::MessageAnswer> presets_;
};

}  // namespace velomar::cli
