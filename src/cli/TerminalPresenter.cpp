/*
 * Answers the program's message boxes on a terminal. Show prints the text and returns Ok at once
 * for an Ok-only box. Otherwise, when interactive, Ask prompts on standard input until a listed
 * key is typed. When not interactive, Preset picks an answer registered with AnswerWithoutAsking
 * by matching the text against each registered text's format, falling back to the refusing answer.
 * The matching helpers split a printf-style format into its literal pieces and check that they
 * occur in order in the shown text.
 */
#include "cli/TerminalPresenter.h"
#include "cli/TerminalText.h"

#include "app/Texts.h"

#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

namespace velomar::cli {
namespace {

using app::MessageAnswer;
using app::MessageButtons;

struct Choice {
    char key;
    MessageAnswer answer;
};

// Up to three choices; an unused one is value-initialised with key '\0', which Ask never matches.
struct Prompt {
    const char* text;
    Choice first;
    Choice second;
    Choice third;
};

Prompt PromptFor(MessageButtons buttons)
{
    switch (buttons) {
        case MessageButtons::YesNo:
            return {"[y]es / [n]o", {'y', MessageAnswer::Yes}, {'n', MessageAnswer::No}, {}};
        case MessageButtons::YesNoCancel:
            return {"[y]es / [n]o / [c]ancel",
                    {'y', MessageAnswer::Yes},
                    {'n', MessageAnswer::No},
                    {'c', MessageAnswer::Cancel}};
        case MessageButtons::RetryCancel:
            return {"[r]etry / [c]ancel", {'r', MessageAnswer::Retry}, {'c', MessageAnswer::Cancel}, {}};
        case MessageButtons::OkCancel:
            return {"[o]k / [c]ancel", {'o', MessageAnswer::Ok}, {'c', MessageAnswer::Cancel}, {}};
        case MessageButtons::Ok:
            break;
    }
    // An Ok box gets an empty prompt, but Show returns Ok before Ask is reached.
    return {"", {}, {}, {}};
}

// What a question is answered with when nobody said otherwise.
MessageAnswer RefusalOf(MessageButtons buttons)
{
    // YesNo refuses with No and an Ok box with Ok; YesNoCancel, RetryCancel and OkCancel refuse
    // with Cancel.
    switch (buttons) {
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        default:
            return MessageAnswer::Cancel;
    }
}

const char* AnswerName(MessageAnswer answer)
{
    switch (answer) {
        case MessageAnswer::Yes:
            return "Yes";
        case MessageAnswer::No:
            return "No";
        case MessageAnswer::Retry:
            return "Retry";
        case MessageAnswer::Ok:
            return "OK";
        case MessageAnswer::Cancel:
            break;
    }
    return "Cancel";
}

// The literal pieces of a printf-style format, between its conversions.
std::vector<std::string_view> LiteralPieces(std::string_view format)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        // Flags, digits, '.' and 'l' after '%' are skipped, and the next character is taken as the
        // conversion letter, so the next piece starts after it; for example "Can't open %s." gives
        // "Can't open " and ".".
        pieces.push_back(format.substr(start, i - start));
        std::size_t end = i + 1;
        while (end < format.size() && std::string_view("-+ #0123456789.l").find(format[end]) != std::string_view::npos) {
            ++end;
        }
        i = end;
        start = end + 1;
    }
    // min keeps substr in range when the format ends with a lone '%', which leaves start one past
    // the end.
    pieces.push_back(format.substr(std::min(start, format.size())));
    return pieces;
}

// Whether `text` is `format` filled in: its literal pieces stand in the text
// in their order, the first at its start and the last at its end.
bool IsFilledIn(std::string_view text, std::string_view format)
{
    const auto pieces = LiteralPieces(format);
    // A format without conversions has to match the text exactly.
    if (pieces.size() == 1) {
        return text == format;
    }
    if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back())) {
        return false;
    }
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = text.find(pieces[i], at);
        if (at == std::string_view::npos) {
            return false;
        }
        at += pieces[i].size();
    }
    // Checks that the last middle piece ends before the final piece begins; for "Delete %s from
    // %s?" and "Delete a from b?", " from " is found after "Delete " and "?" still fits at the
    // end.
    return at + pieces.back().size() <= text.size();
}

}  // namespace

TerminalPresenter::TerminalPresenter(bool interactive, std::FILE* out) : interactive_(interactive), out_(out) {}

bool TerminalPresenter::InputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

void TerminalPresenter::AnswerWithoutAsking(app::TextId number, MessageAnswer answer)
{
    // A later call for the same text id replaces the earlier answer.
    presets_[number] = answer;
}

MessageAnswer TerminalPresenter::Show(const std::string& text, const std::string&, app::MessageBoxStyle style)
{
    // The text is printed in every mode before any answer, so a non-interactive run still shows
    // the question.
    std::fprintf(out_, "%s\n", Printable(text).c_str());
    if (style.buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (interactive_) {
        return Ask(style);
    }
    const MessageAnswer answer = Preset(text, style);
    // The chosen answer is echoed, so the output records what was decided without asking.
    std::fprintf(out_, "(answered %s)\n", AnswerName(answer));
    return answer;
}

MessageAnswer TerminalPresenter::Preset(const std::string& text, app::MessageBoxStyle style) const
{
    // The first preset whose format the text fills in wins, so when several match, the order of
    // presets_ decides.
    for (const auto& [number, answer] : presets_) {
        if (IsFilledIn(text, app::LangString(number))) {
            return answer;
        }
    }
    return RefusalOf(style.buttons);
}

MessageAnswer TerminalPresenter::Ask(app::MessageBoxStyle style)
{
    const Prompt prompt = PromptFor(style.buttons);
    for (;;) {
        std::fprintf(out_, "%s? ", prompt.text);
        std::fflush(out_);
        std::string line;
        // End of input or a read error gives the refusing answer instead of prompting forever.
        if (!std::getline(std::cin, line)) {
            std::fprintf(out_, "\n");
            return RefusalOf(style.buttons);
        }
        // Only the first character counts, without regard to case, so "Yes" and "y" both answer
        // Yes; an empty line or an unlisted key prompts again.
        const char key = line.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        for (const Choice& choice : {prompt.first, prompt.second, prompt.third}) {
            if (choice.key != '\0' && choice.key == key) {
                return choice.answer;
            }
        }
    }
}

}  // namespace velomar::cli
