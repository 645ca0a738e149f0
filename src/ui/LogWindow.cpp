#include "ui/LogWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/MessageIds.h"
#include "ui/Colours.h"
#include "ui/Localize.h"

namespace velomar::ui {

LogWindow::LogWindow(QWidget* parent, burn::BurnLog::Clock clock)
    : QDialog(parent),
      log_(std::move(clock)),
      text_(new QTextEdit(this)),
      copy_(new QPushButton(QStringLiteral("C&opy"), this)),
      close_(new QPushButton(QStringLiteral("&Close"), this)),
      target_([this](platform::Message& message) -> std::intptr_t {
          if (message.id != platform::WM_LOG_TEXT) {
              return 0;
          }
          log_.Take(message);
          return 1;
      })
{
    setObjectName(QStringLiteral("LOG_DIALOG"));
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Log"));
    SetControlId(*copy_, kLogCopyButtonId);
    SetControlId(*close_, kLogCloseButtonId);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(560, 300);

    log_.SetOnLine([this](const burn::LogLine& line) { Append(line); });
    connect(copy_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(close_, &QPushButton::clicked, this, [this] {
        log_.Hide();
        hide();
    });
    Localize();
}

LogWindow::~LogWindow()
{
    target_.Close();
    log_.SetOnLine({});
}

void LogWindow::Localize()
{
    LocalizeCaption(*this, kLogSection, QStringLiteral("Log"));
    LocalizeWindow(*this, kLogSection);
}

void LogWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        Localize();
    }
    QDialog::changeEvent(event);
}

void LogWindow::Append(const burn::LogLine& line)
{
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ColourFromColorRef(line.Colour()));
    auto shown = QString::fromStdString(line.text);
    shown.remove(QLatin1Char('\r'));
    while (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    if (!text_->document()->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(shown, format);
    text_->setTextCursor(cursor);
    text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
}

void LogWindow::CopyToClipboard()
{
    QApplication::clipboard()->setText(QString::fromStdString(log_.WholeText()));
}

}  // namespace velomar::ui
