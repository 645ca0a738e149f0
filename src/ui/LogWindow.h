#pragma once
// The log window: time-stamped lines from the add worker and the drive, blue
// for information and red for errors. "C&opy" copies the whole text; "&Close"
// only hides it, so the lines stay for the next look.
#include <QPushButton>
#include <QTextEdit>

#include "burn/session/BurnLog.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"

namespace velomar::ui {

inline constexpr std::string_view kLogSection = "LOG_DIALOG";
inline constexpr int kLogCopyButtonId = 1039;
inline constexpr int kLogCloseButtonId = 2;

class LogWindow final : public SectionDialog {
public:
    explicit LogWindow(QWidget* parent = nullptr, velomar::burn::BurnLog::Clock clock = {});
    ~LogWindow() override;

    // Where workers post their WM_LOG_TEXT lines.
    platform::MessageTarget& Target() { return target_; }
    const velomar::burn::BurnLog& Log() const { return log_; }
    // A burn appends its failure here and asks for the window.
    velomar::burn::BurnLog& Log() { return log_; }
    QTextEdit& Text() { return *text_; }
    QPushButton& CopyButton() { return *copy_; }
    QPushButton& CloseButton() { return *close_; }

    void CopyToClipboard();

private:
    void Append(const velomar::burn::LogLine& line);

    velomar::burn::BurnLog log_;
    QTextEdit* text_;
    QPushButton* copy_;
    QPushButton* close_;
    WindowMessageTarget target_;
};

}  // namespace velomar::ui
