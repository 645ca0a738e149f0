/*
 * Lets the user pick an erase method and run an EraseSession on the recorder. The session reports
 * through platform messages sent to target_; its handler passes each message to the session,
 * refreshes the controls with ShowSession and closes the dialog once the state is Erased. Drive
 * commands of the session's checks run beside the dialog through DriveCallBeside. Before the first
 * erase the selected device is held for this program alone, and a refusal is shown instead of
 * erasing. The destructor stops the session and closes the target before the session is freed.
 */
#include "ui/burn/EraseDialog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/transport/ScsiTransport.h"
#include "ui/Localize.h"
#include "ui/burn/DriveCallBeside.h"
#include "ui/burn/ImageDiscChooser.h"

namespace velomar::ui::burn {

EraseDialog::EraseDialog(drive::transport::ScsiTransport& recorder,
                         std::shared_ptr<drive::EmulatedDrive> imageRecorder,
                         app::MessageBoxPresenter& presenter, QWidget* parent)
    : SectionDialog(kEraseDialogSection, QStringLiteral("Erase CD-RW"), parent),
      target_([this](platform::Message& message) -> std::intptr_t {
          session_->Handle(message);
          ShowSession();
          // While the start is still waited for, OnErase closes the dialog.
          if (session_->State() == velomar::burn::EraseState::Erased && isEnabled()) {
              accept();
          }
          return 1;
      }),
      recorder_(recorder),
      presenter_(presenter),
      methods_(new QListWidget(this)),
      description_(new QLabel(this)),
      erase_(new QPushButton(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      discChooser_(new ImageDiscChooser(std::move(imageRecorder), this))
{
    setModal(true);
    // Created here, after target_ exists, because the session is given target_; the handler
    // dereferences session_, which is null until this line.
    session_ = std::make_unique<velomar::burn::EraseSession>(recorder, target_, presenter);
    session_->SetDriveCall(DriveCallBeside(*this));
    methods_->setAccessibleName(QStringLiteral("Erase method"));
    description_->setWordWrap(true);
    description_->setMinimumHeight(70);
    description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    SetControlId(*cancel_, kEraseCancelId);
    erase_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(erase_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(methods_);
    layout->addWidget(description_);
    layout->addWidget(discChooser_);
    layout->addLayout(buttons);
    resize(420, 280);
    connect(methods_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            // The row number is cast straight to EraseMethod, so the list must be filled in the
            // enum's order, as EraseMethodTexts supplies it. Row -1 (an emptied list) is skipped.
            session_->SelectMethod(static_cast<velomar::burn::EraseMethod>(row));
            ShowSession();
        }
    });
    connect(erase_, &QPushButton::clicked, this, [this] { OnErase(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    Relabel();
}

EraseDialog::~EraseDialog()
{
    // Stopping the session and then closing the target ensures no message reaches the handler,
    // which uses session_, once it is freed.
    session_->Stop();
    target_.Close();
    session_.reset();
}

void EraseDialog::OnErase()
{
    // The hold is taken once and kept for any later erase in the same dialog.
    if (!hold_) {
        auto held = recorder_.HoldSelectedDevice();
        if (!held.Held()) {
            presenter_.Show(held.refusal, "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Stop});
            return;
        }
        hold_ = std::move(held.hold);
    }
    session_->Erase();
    ShowSession();
    // Covers an erase that reaches Erased while the dialog was disabled, when the handler skipped
    // accept.
    if (session_->State() == velomar::burn::EraseState::Erased) {
        accept();
    }
}

void EraseDialog::reject()
{
    // Disabled while a drive command of its checks runs beside it: the
    // session is in the middle of a step.
    if (!isEnabled()) {
        return;
    }
    // While an erase runs the session turns its controls off, and Esc and the close box are
    // refused with them.
    if (!session_->ControlsEnabled()) {
        return;
    }
    QDialog::reject();
}

void EraseDialog::ShowSession()
{
    // One flag from the session turns the list, both buttons and the disc chooser on or off
    // together.
    const bool idle = session_->ControlsEnabled();
    methods_->setEnabled(idle);
    erase_->setEnabled(idle);
    cancel_->setEnabled(idle);
    discChooser_->setEnabled(idle);
    description_->setText(ToQString(session_->Description()));
    if (idle) {
        discChooser_->Refresh();
    }
}

void EraseDialog::Relabel()
{
    SectionDialog::Relabel();
    erase_->setText(ToQString(app::LangString(app::kTextEraseButton)));
    // Blocking signals keeps clear() and the refill from firing currentRowChanged, which would
    // select method 0 in the session; the session's own method is then restored.
    const QSignalBlocker block(methods_);
    methods_->clear();
    for (const auto& text : velomar::burn::EraseMethodTexts()) {
        methods_->addItem(ToQString(text));
    }
    methods_->setCurrentRow(static_cast<int>(session_->Method()));
    ShowSession();
}

}  // namespace velomar::ui::burn
