/*
 * Relabels Qt widgets and actions from the texts of the current language file. Control and command
 * identifiers are stored as dynamic properties. Relabel keeps each object's first label in a third
 * property, so an empty localized text brings that built-in label back. LocalizeWindow walks every
 * child that has a control identifier. LocalizeMenu relabels the menu bar's entries by position
 * and the commands inside them by identifier, going down into submenus.
 */
#include "ui/Localize.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>

#include "app/Localize.h"

namespace velomar::ui {
namespace {

constexpr const char* kControlId = "velomarControlId";
constexpr const char* kCommandId = "velomarCommandId";
constexpr const char* kBuiltinLabel = "velomarBuiltinLabel";

// The label seen on the first call is stored and returned from then on. Later calls therefore
// ignore any text that an earlier localization put in its place.
QString BuiltinLabel(QObject& object, const QString& current)
{
    const auto kept = object.property(kBuiltinLabel);
    if (kept.isValid()) {
        return kept.toString();
    }
    object.setProperty(kBuiltinLabel, current);
    return current;
}

QString Chosen(const std::string& localized, const QString& builtin)
{
    return localized.empty() ? builtin : ToQString(localized);
}

// Menu labels name their key after a tab ("&Save\tCtrl+S"); the menu shows
// the action's own shortcut there, in the desktop's words, so the label's is
// dropped.
QString WithoutKeyText(const QString& label)
{
    // Either a real tab or the two characters backslash and t marks the cut, whichever comes
    // first; for example "&Save" followed by a tab and "Ctrl+S" becomes "&Save".
    auto cut = label.indexOf(QLatin1Char('\t'));
    const auto escaped = label.indexOf(QLatin1String("\\t"));
    if (cut < 0 || (escaped >= 0 && escaped < cut)) {
        cut = escaped;
    }
    return cut < 0 ? label : label.left(cut).trimmed();
}

// Only buttons, labels, group boxes and actions are relabelled; any other object with an
// identifier is left as it is.
void Relabel(QObject& object, const std::string& localized)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
        button->setText(Chosen(localized, BuiltinLabel(object, button->text())));
    } else if (auto* label = qobject_cast<QLabel*>(&object)) {
        label->setText(Chosen(localized, BuiltinLabel(object, label->text())));
    } else if (auto* group = qobject_cast<QGroupBox*>(&object)) {
        group->setTitle(Chosen(localized, BuiltinLabel(object, group->title())));
    } else if (auto* action = qobject_cast<QAction*>(&object)) {
        action->setText(WithoutKeyText(Chosen(localized, BuiltinLabel(object, action->text()))));
    }
}

void LocalizeActions(const QList<QAction*>& actions, std::string_view menuSection)
{
    for (auto* action : actions) {
        const auto id = action->property(kCommandId);
        // An action without a command identifier keeps its text, but its submenu is still walked.
        if (id.isValid()) {
            Relabel(*action, app::LocalizedMenuCommand(menuSection, id.toInt()));
        }
        if (auto* submenu = action->menu()) {
            LocalizeActions(submenu->actions(), menuSection);
        }
    }
}

}  // namespace

void SetControlId(QObject& object, int id)
{
    object.setProperty(kControlId, id);
}

void SetCommandId(QAction& action, int id)
{
    action.setProperty(kCommandId, id);
}

void LocalizeWindow(QWidget& window, std::string_view section)
{
    for (auto* child : window.findChildren<QObject*>()) {
        const auto id = child->property(kControlId);
        if (id.isValid()) {
            Relabel(*child, app::LocalizedControlLabel(section, id.toInt()));
        }
    }
}

void LocalizeCaption(QWidget& window, std::string_view section, const QString& builtinCaption)
{
    window.setWindowTitle(Chosen(app::LocalizedCaption(section), builtinCaption));
}

void LocalizeMenu(QMenuBar& menuBar, std::string_view menuSection)
{
    const auto entries = menuBar.actions();
    for (int position = 0; position < entries.size(); ++position) {
        auto* entry = entries[position];
        // Each top entry takes its text by its position in the bar, so reordering the menus
        // changes which text each entry gets.
        Relabel(*entry, app::LocalizedMenuBarEntry(position));
        if (auto* menu = entry->menu()) {
            LocalizeActions(menu->actions(), menuSection);
        }
    }
    menuBar.update();
}

void LocalizeMenuCommands(QMenu& menu, std::string_view menuSection)
{
    LocalizeActions(menu.actions(), menuSection);
}

}  // namespace velomar::ui
