#pragma once
// Relabelling windows from the current language file. A widget or action
// that a language file may relabel carries its identifier as a property;
// the built-in label is kept the first time, so choosing English again
// brings it back.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "ui/ToQString.h"

namespace velomar::ui {

// The identifier of a control (dialog sections) or command (menu sections).
void SetControlId(QObject& object, int id);
void SetCommandId(QAction& action, int id);

// Every child control with an identifier takes its label from `section`.
void LocalizeWindow(QWidget& window, std::string_view section);
// A non-empty "Title" of `section` becomes the window's caption.
void LocalizeCaption(QWidget& window, std::string_view section, const QString& builtinCaption);
// The menu bar's entries by position ("item_NN"), their commands by
// identifier; the commands of `menuSection`.
void LocalizeMenu(QMenuBar& menuBar, std::string_view menuSection);
// A popup's commands by identifier.
void LocalizeMenuCommands(QMenu& menu, std::string_view menuSection);

}  // namespace velomar::ui
