/*
 * Builds the update dialog and turns the update check's posted messages into its text. The
 * constructor lays out the news label, the hidden link row and Close, then starts an UpdateCheck
 * that posts to the dialog's message target. OnMessage fills in the news and shows the link only
 * when a newer release is reported. Closing the dialog stops and joins the worker before the
 * target is closed, and CheckForNewVersion runs the whole dialog modally from the settings.
 */
#include "ui/update/UpdateDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/MessageIds.h"
#include "ui/Localize.h"
#include "update/VersionFile.h"

namespace velomar::ui::update {
velomar::update::UpdateCheckSettings CheckSettings(const app::Settings& settings,
                                                   const platform::AppPaths& paths)
{
    velomar::update::UpdateCheckSettings check;
    check.site = velomar::update::SiteAddress(settings.updateSite);
    check.localCopy = paths.programFolder / "version.ini";
    return check;
}

UpdateDialog::UpdateDialog(std::optional<velomar::update::UpdateCheckSettings> check, QWidget* parent)
    : SectionDialog(kNewVersionSection, QStringLiteral("Check For New Version of Velomar"), parent),
      news_(new QLabel),
      website_(new QLabel(QStringLiteral("Website:"))),
      link_(new QLabel),
      close_(AddButton(QStringLiteral("&Close"), kCloseId, QDialogButtonBox::RejectRole)),
      target_([this](platform::Message& message) { return OnMessage(message); }, this)
{
    SetControlId(*news_, kNewsId);
    SetControlId(*website_, kWebsiteLabelId);
    news_->setWordWrap(true);
    news_->setMinimumHeight(90);
    news_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    news_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    news_->setFocusPolicy(Qt::StrongFocus);
    news_->setAccessibleName(QStringLiteral("News"));
    // With no check settings the link still points at the default site, since SiteAddress of an
    // empty string gives kUpdateSite.
    const auto site = velomar::update::SiteAddress(check ? check->site : std::string());
    // Both the page address and the shown site are HTML-escaped, because the label renders rich
    // text.
    link_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(ToQString(velomar::update::UpdatePageAddress(site)).toHtmlEscaped(),
                            ToQString(site).toHtmlEscaped()));
    link_->setTextFormat(Qt::RichText);
    link_->setOpenExternalLinks(true);
    link_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link_->setAccessibleName(ToQString(site));
    website_->setBuddy(link_);
    close_->setDefault(true);

    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(website_);
    linkRow->addWidget(link_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(news_, 1);
    layout->addLayout(linkRow);
    layout->addWidget(&ButtonRow());
    resize(460, 220);

    news_->setText(ToQString(app::LangString(app::kTextUpdateChecking)));
    ShowLink(false);
    Relabel();
    // The check starts only after the widgets it reports into are ready, since its worker can post
    // as soon as it exists.
    if (check) {
        check_ = std::make_unique<velomar::update::UpdateCheck>(target_, std::move(*check));
    }
}

UpdateDialog::~UpdateDialog()
{
    // The check is reset before the target is closed, so its worker is joined while the target can
    // still take a post.
    check_.reset();
    target_.Close();
}

void UpdateDialog::done(int result)
{
    // The download ends at once and the worker is joined before the window
    // closes; its verdict, if any was on its way, is dropped with the target.
    if (check_) {
        check_->Stop();
    }
    target_.Close();
    QDialog::done(result);
}

void UpdateDialog::ShowLink(bool shown)
{
    website_->setVisible(shown);
    link_->setVisible(shown);
}

std::intptr_t UpdateDialog::OnMessage(platform::Message& message)
{
    const auto version = static_cast<std::int64_t>(message.wParam);
    const auto build = static_cast<std::int64_t>(message.lParam);
    switch (message.id) {
        case platform::WM_UPDATE_AVAILABLE:
            // The version arrives as the version times 100, so 402 shows as 4 and 2, with the
            // build as the third number.
            news_->setText(
                ToQString(app::LangFormat(app::kTextUpdateAvailable, {version / 100, version % 100, build})));
            ShowLink(true);
            return 1;
        case platform::WM_UPDATE_LATEST:
            news_->setText(ToQString(app::LangString(app::kTextUpdateLatest)));
            ShowLink(false);
            return 1;
        case platform::WM_UPDATE_ERROR:
            // The error text is already the worker's full message, so it is shown as it came.
            news_->setText(ToQString(message.text));
            ShowLink(false);
            return 1;
        default:
            return 0;
    }
}

void CheckForNewVersion(QWidget* owner, const app::Settings& settings, const platform::AppPaths& paths)
{
    // The dialog lives on the stack, so its destructor stops the check once exec returns.
    UpdateDialog dialog(CheckSettings(settings, paths), owner);
    dialog.exec();
}

}  // namespace velomar::ui::update
