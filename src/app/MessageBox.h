#pragma once
// Message boxes shown by the core through whoever owns the screen: the
// desktop program shows a dialog, the command line prints, tests answer.
#include "app/TextIds.h"

#include <string>

namespace velomar::app {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Stop, Warning, Information, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual MessageAnswer Show(const std::string& text, const std::string& caption,
                               MessageBoxStyle style) = 0;
};

// Shows message `number` (LangString) and returns the button pressed.
MessageAnswer LangMessageBox(MessageBoxPresenter& presenter, TextId number, MessageBoxStyle style);

}  // namespace velomar::app
