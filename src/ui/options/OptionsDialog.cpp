/*
 * Puts the four options pages in tabs, loads each from opened_, a snapshot of the live settings,
 * and localizes the dialog and then every page. accept gathers every page's Store into a copy of
 * that snapshot and has context_.apply check it against the snapshot and the drive's busy state. A
 * refused field is focused and the dialog stays open; otherwise the copy is applied to the live
 * settings and the dialog closes.
 */
#include "ui/options/OptionsDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/OptionsValues.h"
#include "app/Texts.h"
#include "ui/Localize.h"
#include "ui/options/OptionsPages.h"

namespace velomar::ui::options {

OptionsDialog::OptionsDialog(OptionsDialogContext context, OptionsTab tab, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), opened_(context_.live)
{
    setObjectName(ToQString(app::kOptionsDialogSection));
    tabs_ = new QTabWidget(this);
    pages_ = {new CdWriterPage(context_.recorders, tabs_), new CdReaderPage(tabs_), new CddbPage(tabs_),
              new MiscPage(tabs_)};
    for (auto* page : pages_) {
        page->Load(opened_);
        tabs_->addTab(page, page->Title());
    }
    // Pages are added in OptionsTab order, so the enum value is the tab index.
    tabs_->setCurrentIndex(static_cast<int>(tab));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* ok = buttons->button(QDialogButtonBox::Ok);
    auto* cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setText(ToQString(app::BuiltinOptionsLabel(app::kOkButton)));
    cancel->setText(ToQString(app::BuiltinOptionsLabel(app::kCancelButton)));
    SetControlId(*ok, app::kOkButton);
    SetControlId(*cancel, app::kCancelButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // The dialog's section names its own buttons; each page's section then
    // names the page's controls.
    LocalizeWindow(*this, app::kOptionsDialogSection);
    for (auto* page : pages_) {
        LocalizeWindow(*page, page->Section());
    }
    LocalizeCaption(*this, app::kOptionsDialogSection, ToQString(app::LangString(app::kTextOptions)));
}

QWidget* OptionsDialog::Control(int id) const
{
    // The lookup goes by the "control<id>" object name and returns null when no control has it.
    return findChild<QWidget*>(QStringLiteral("control%1").arg(id));
}

void OptionsDialog::accept()
{
    // Starting from the snapshot keeps every field that no page stores.
    app::Settings edited = opened_;
    for (const auto* page : pages_) {
        page->Store(edited);
    }
    // A refused field is mapped to its control id and focused, and the dialog does not close.
    if (const auto refused = context_.apply.Check(opened_, edited, context_.driveBusy())) {
        ShowControl(app::OptionsFieldControl(*refused));
        return;
    }
    outcome_ = context_.apply.Apply(opened_, edited, context_.live);
    QDialog::accept();
}

void OptionsDialog::ShowControl(int id)
{
    auto* control = Control(id);
    if (!control) {
        return;
    }
    // The tab is switched to the page that contains the control, so the control can take focus.
    for (auto* page : pages_) {
        if (page->isAncestorOf(control)) {
            tabs_->setCurrentWidget(page);
        }
    }
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Selecting the whole text lets typing replace the refused value.
        edit->selectAll();
    }
}

}  // namespace velomar::ui::options
