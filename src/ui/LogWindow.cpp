/*
 * Shows the burn log in a read-only text box with Copy and Close buttons. A WM_LOG_TEXT message
 * that reaches target_ is handed to log_, which calls back into Append for each line. Append
 * colours the line and scrolls to the end. Close hides both the log and the window. The destructor
 * closes the target and clears the callback, so no line reaches a destroyed window.
 */
#include "ui/LogWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/MessageIds.h"
#include "ui/Colours.h"
#include "ui/Localize.h"

namespace velomar::ui {

LogWindow::LogWindow(QWidget* parent, velomar::burn::BurnLog::Clock clock)
    : SectionDialog(kLogSection, QStringLiteral("Log"), parent),
      log_(std::move(clock)),
      text_(new QTextEdit(this)),
      copy_(AddButton(QStringLiteral("C&opy"), kLogCopyButtonId, QDialogButtonBox::ActionRole)),
      close_(AddButton(QStringLiteral("&Close"), kLogCloseButtonId, QDialogButtonBox::ActionRole)),
      target_([this](platform::Message& message) -> std::intptr_t {
          // Any other message is answered 0 and left alone; a log message is answered 1.
          if (message.id != platform::WM_LOG_TEXT) {
              return 0;
          }
          log_.Take(message);
          return 1;
      })
{
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Log"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(&ButtonRow());
    resize(560, 300);

    log_.SetOnLine([this](const velomar::burn::LogLine& line) { Append(line); });
    connect(copy_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(close_, &QPushButton::clicked, this, [this] {
        log_.Hide();
        hide();
    });
    Relabel();
}

LogWindow::~LogWindow()
{
    target_.Close();
    log_.SetOnLine({});
}

void LogWindow::Append(const velomar::burn::LogLine& line)
{
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ColourFromColorRef(line.Colour()));
    auto shown = ToQString(line.text);
    // Carriage returns and trailing newlines are removed because each line becomes its own block,
    // so "done\r\n" shows as "done".
    shown.remove(QLatin1Char('\r'));
    while (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    // A new block is started only after the first line, so the log never begins with an empty
    // line.
    if (!text_->document()->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(shown, format);
    text_->setTextCursor(cursor);
    // Setting the scroll bar to its maximum keeps the newest line in view after each append.
    text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
}

void LogWindow::CopyToClipboard()
{
    QApplication::clipboard()->setText(ToQString(log_.WholeText()));
}

}  // namespace velomar::ui
