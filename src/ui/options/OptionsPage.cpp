/*
 * Implements the shared part of the options pages: tab titles looked up by section, and helpers
 * that create labels, checks and edits tagged with a control id and a spoken name. Pages call
 * these helpers while building their layouts. A label also names its buddy for screen readers
 * unless the buddy already has a name. NumberEdit limits input to digits, and NumberOf turns such
 * an edit back into an int.
 */
#include "ui/options/OptionsPages.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/Localize.h"
#include "app/OptionsValues.h"
#include "ui/Localize.h"

namespace velomar::ui::options {
namespace {

QString Builtin(int id)
{
    const auto label = app::BuiltinOptionsLabel(id);
    return ToQString(label);
}

// The field's name as a screen reader says it: its label without the colon.
QString Spoken(const QString& label)
{
    QString spoken = label;
    spoken.remove(QLatin1Char('&'));
    // Every trailing colon is dropped. For example, "Proxy &port::" becomes "Proxy port".
    while (spoken.endsWith(QLatin1Char(':'))) {
        spoken.chop(1);
    }
    return spoken;
}

}  // namespace

OptionsPage::OptionsPage(std::string_view section, std::string_view builtinTitle, QWidget* parent)
    : QWidget(parent), section_(section), builtinTitle_(builtinTitle)
{
    setObjectName(ToQString(section));
}

QString OptionsPage::Title() const
{
    const auto localized = app::LocalizedCaption(section_);
    // An empty localized caption falls back to the built-in title given at construction.
    return localized.empty()
               ? ToQString(builtinTitle_)
               : ToQString(localized);
}

QLabel* OptionsPage::Label(int id, QWidget* buddy)
{
    auto* label = new QLabel(Builtin(id), this);
    SetControlId(*label, id);
    label->setBuddy(buddy);
    // A name set earlier, for example by the caller of Edit or NumberEdit, is kept.
    if (buddy->accessibleName().isEmpty()) {
        buddy->setAccessibleName(Spoken(label->text()));
    }
    return label;
}

QCheckBox* OptionsPage::Check(int id)
{
    auto* check = new QCheckBox(Builtin(id), this);
    check->setObjectName(QStringLiteral("control%1").arg(id));
    SetControlId(*check, id);
    return check;
}

QLineEdit* OptionsPage::Edit(int id, const QString& accessibleName)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("control%1").arg(id));
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLineEdit* OptionsPage::NumberEdit(int id, const QString& accessibleName, int maximumDigits)
{
    auto* edit = Edit(id, accessibleName);
    // Digits only; the range is the dialog's check, which names the field.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximumDigits)), edit));
    edit->setMaxLength(maximumDigits);
    edit->setMaximumWidth(70);
    return edit;
}

int OptionsPage::NumberOf(const QLineEdit& edit)
{
    bool ok = false;
    const int value = edit.text().toInt(&ok);
    // An empty edit fails toInt and yields 0.
    return ok ? value : 0;
}

}  // namespace velomar::ui::options
