#pragma once
// The options dialog: four pages in tabs, OK and Cancel. OK stores the
// pages into a copy of the settings, lets the core check it (a refused value
// or a drive change while the drive is busy keeps the dialog open on that
// field) and then apply it; Cancel closes and changes nothing.
#include <QDialog>
#include <QTabWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "drive/discovery/OptionsApply.h"

namespace velomar::ui::options {

class OptionsPage;

enum class OptionsTab { CdWriter = 0, CdReader = 1, Cddb = 2, Misc = 3 };

struct OptionsDialogContext {
    app::Settings& live;
    drive::discovery::OptionsApply& apply;
    std::function<bool()> driveBusy;
    std::vector<std::string> recorders;
};

class OptionsDialog final : public QDialog {
public:
    OptionsDialog(OptionsDialogContext context, OptionsTab tab, QWidget* parent);

    // What the last OK did; none before an OK got through the checks.
    std::optional<drive::discovery::OptionsOutcome> Outcome() const { return outcome_; }
    QTabWidget& Tabs() { return *tabs_; }
    // The control with an identifier of the pages, for tests and focus.
    QWidget* Control(int id) const;

    void accept() override;

private:
    void ShowControl(int id);

    OptionsDialogContext context_;
    const app::Settings opened_;
    QTabWidget* tabs_;
    std::vector<OptionsPage*> pages_;
    std::optional<drive::discovery::OptionsOutcome> outcome_;
};

}  // namespace velomar::ui::options
