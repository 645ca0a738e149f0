#pragma once
// "Check For New Version": the news field, the web site's link and Close.
// The check runs on its worker from the moment the dialog opens; closing
// the dialog ends the download and joins the worker before the window goes,
// so nothing is ever posted to a closed window.
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string_view>

#include "app/Settings.h"
#include "platform/AppPaths.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"
#include "update/UpdateCheck.h"

namespace velomar::ui::update {

inline constexpr std::string_view kNewVersionSection = "NEW_VERSION_DIALOG";

enum ControlId : int {
    kWebsiteLabelId = 1064,
    kNewsId = 1218,
    kLinkId = 1219,
    kCloseId = 1224,
};

// The check as the settings ask for it: the site of "UpdateSite" or the
// program's own, the copy kept in the program folder.
velomar::update::UpdateCheckSettings CheckSettings(const app::Settings& settings,
                                                   const platform::AppPaths& paths);

class UpdateDialog final : public SectionDialog {
public:
    // Without settings the dialog waits in checking mode and only shows what
    // is posted to its target (how the screenshots show every result).
    explicit UpdateDialog(std::optional<velomar::update::UpdateCheckSettings> check,
                          QWidget* parent = nullptr);
    ~UpdateDialog() override;

    QLabel& News() { return *news_; }
    QLabel& WebsiteLabel() { return *website_; }
    QLabel& Link() { return *link_; }
    QPushButton& CloseButton() { return *close_; }
    platform::MessageTarget& Target() { return target_; }
    // Whether a worker is still to be joined.
    bool CheckRunning() const { return check_ && check_->Running(); }
    // Set once the worker has posted its verdict.
    const platform::Event* CheckFinished() const { return check_ ? &check_->Finished() : nullptr; }

    void done(int result) override;

private:
    std::intptr_t OnMessage(platform::Message& message);
    void ShowLink(bool shown);

    QLabel* news_;
    QLabel* website_;
    QLabel* link_;
    QPushButton* close_;
    // Declared before the check, so the check is stopped first.
    WindowMessageTarget target_;
    std::unique_ptr<velomar::update::UpdateCheck> check_;
};

// Opens the dialog modally and checks.
void CheckForNewVersion(QWidget* owner, const app::Settings& settings, const platform::AppPaths& paths);

}  // namespace velomar::ui::update
