/*
 * Shows the app's message boxes with QMessageBox: the app's icon and button enums are turned into
 * Qt's, the box runs modally over parent_, and the button that closed it is turned back into an
 * app answer.
 */
#include "ui/MessageBoxPresenter.h"

#include <QMessageBox>

#include "ui/ToQString.h"

namespace velomar::ui {
namespace {

// MessageIcon::None, and any value the switch doesn't list, give no icon.
QMessageBox::Icon IconOf(app::MessageIcon icon)
{
    switch (icon) {
        case app::MessageIcon::Stop:
            return QMessageBox::Critical;
        case app::MessageIcon::Warning:
            return QMessageBox::Warning;
        case app::MessageIcon::Information:
            return QMessageBox::Information;
        case app::MessageIcon::Question:
            return QMessageBox::Question;
        case app::MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A value the switch doesn't list falls back to a lone Ok button.
QMessageBox::StandardButtons ButtonsOf(app::MessageButtons buttons)
{
    switch (buttons) {
        case app::MessageButtons::Ok:
            return QMessageBox::Ok;
        case app::MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case app::MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case app::MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case app::MessageButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Cancel and any button not listed map to Cancel.
app::MessageAnswer AnswerOf(int button)
{
    switch (button) {
        case QMessageBox::Yes:
            return app::MessageAnswer::Yes;
        case QMessageBox::No:
            return app::MessageAnswer::No;
        case QMessageBox::Retry:
            return app::MessageAnswer::Retry;
        case QMessageBox::Ok:
            return app::MessageAnswer::Ok;
        default:
            return app::MessageAnswer::Cancel;
    }
}

}  // namespace

app::MessageAnswer QtMessageBoxPresenter::Show(const std::string& text, const std::string& caption,
                                               app::MessageBoxStyle style)
{
    // An empty caption is replaced by the application's name.
    QMessageBox box(IconOf(style.icon), ToQString(caption.empty() ? "Velomar" : caption),
                    ToQString(text), ButtonsOf(style.buttons), parent_);
    return AnswerOf(box.exec());
}

}  // namespace velomar::ui
