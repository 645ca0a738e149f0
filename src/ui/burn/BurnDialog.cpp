/*
 * Builds the modal burn dialog as five stacked pages and drives it from a burn session. The
 * constructor builds the pages and assembles the session with a WindowMessageTarget whose handler
 * passes each message to the session. It then fills the speed list and connects the buttons. From
 * then on every session change calls ShowView, which copies the session's view onto the pages,
 * buttons, title and cursor. Choices flow back through TakeOptions, OK through OnOk and Cancel
 * through reject, where the session's answer decides whether the dialog closes.
 */
#include "ui/burn/BurnDialog.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

#include "app/Localize.h"
#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/session/BurnAssembly.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/Localize.h"
#include "ui/burn/DriveCallBeside.h"
#include "ui/burn/ImageDiscChooser.h"

namespace velomar::ui::burn {
namespace {

// Language section names: each page carries one as its object name, and Relabel localizes the page
// from it.
constexpr std::string_view kOptionsSection = "PARAM_DIALOG";
constexpr std::string_view kProgressSection = "PROGRESS_DIALOG";
constexpr std::string_view kErrorSection = "ERROR_DIALOG";
constexpr std::string_view kCancelledSection = "CANCELED_DIALOG";
constexpr const char* kBuiltinTitle = "Burning Audio CD";
// Only this caption from the session is swapped for the localized Cancel label in ShowView.
constexpr std::string_view kBuiltinCancel = "Cancel";
constexpr std::string_view kTroubleShootTopic = "writeError";

// The progress page's section translates the four steps it has controls for
// (1030 to 1033); the cue sheet and the verifying step come translated from
// the string table already.
std::optional<int> StageControl(velomar::burn::StageName name)
{
    switch (name) {
        case velomar::burn::StageName::Normalizing:
            return kStageLabelFirstId;
        case velomar::burn::StageName::WritingTableOfContents:
            return kStageLabelFirstId + 1;
        case velomar::burn::StageName::BurningTrackData:
            return kStageLabelFirstId + 2;
        case velomar::burn::StageName::ClosingCd:
            return kStageLabelFirstId + 3;
        case velomar::burn::StageName::SendingCueSheet:
        case velomar::burn::StageName::Verifying:
            break;
    }
    return std::nullopt;
}

// Current gets a right-pointing triangle, Done a check mark, and None an empty text.
QString MarkerOf(velomar::burn::StageMark mark)
{
    switch (mark) {
        case velomar::burn::StageMark::Current:
            return QStringLiteral("\u25B6");
        case velomar::burn::StageMark::Done:
            return QStringLiteral("\u2714");
        case velomar::burn::StageMark::None:
            break;
    }
    return {};
}

// A translated label wins only when the stage has a control and the progress section gives
// non-empty text. BurningTrackData, for example, looks up control 1032 and falls back to the
// session's own label when that entry is empty.
QString StageText(velomar::burn::StageName name, const std::string& label)
{
    if (const auto control = StageControl(name)) {
        const auto localized = app::LocalizedControlLabel(kProgressSection, *control);
        if (!localized.empty()) {
            return ToQString(localized);
        }
    }
    return ToQString(label);
}

// Yields the emulated drive only when the transport's selected writer record is an image recorder;
// no transport, no selection or a real drive give null.
std::shared_ptr<drive::EmulatedDrive> ChosenImageRecorder(const drive::discovery::Recorder& recorder)
{
    const auto* transport = recorder.Transport();
    const auto* writer = transport ? transport->SelectedRecord() : nullptr;
    if (writer == nullptr || !drive::discovery::IsImageRecorder(*writer)) {
        return nullptr;
    }
    return recorder.ImageRecorder();
}

QLabel* WrappedLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

BurnDialog::BurnDialog(BurnDialogParts parts, QWidget* parent)
    : SectionDialog(kBurnDialogSection, {}, parent), parts_(std::move(parts)), target_([this](platform::Message& message) -> std::intptr_t {
          session_->Handle(std::move(message));
          return 1;
      })
{
    setModal(true);
    pages_ = new QStackedWidget(this);
    // The insertion order is the page index that ShowView takes from view.page, so it must match
    // the session's page values.
    pages_->addWidget(BuildOptionsPage());
    pages_->addWidget(BuildProgressPage());
    pages_->addWidget(BuildErrorPage());
    pages_->addWidget(BuildSuccessPage());
    pages_->addWidget(BuildCancelledPage());
    ok_ = new QPushButton(QStringLiteral("Burn"), this);
    // The Cancel button gets no text here; ShowView sets its caption from the session each time.
    cancel_ = new QPushButton(this);
    SetControlId(*ok_, kBurnOkId);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    resize(460, 300);

    const auto& recorder = parts_.recorder;
    const auto& chosen = recorder.Chosen();
    // The session receives target_ as its message target, so target_ must already exist. CD text
    // is offered only when a recorder is chosen and reports cdText.
    session_ = std::make_unique<velomar::burn::BurnSession>(
        velomar::burn::AssembleBurn({parts_.settings, parts_.presenter, recorder.Transport(), recorder.Driver(),
                            chosen && chosen->cdText, false, parts_.tracks, target_, &parts_.log.Target(),
                            parts_.eject, &parts_.log.Log(), true, DriveCallBeside(*this),
                            recorder.WriteSpeeds()}));
    session_->SetOnChanged([this] { ShowView(); });
    // The recorder's own speeds where it lists them, else the fixed ladder;
    // filling the list is no choice of the user's.
    {
        const QSignalBlocker fillBlock(speed_);
        for (const velomar::burn::SpeedChoice& speed : session_->Options().Speeds()) {
            speed_->addItem(ToQString(speed.text));
        }
    }

    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // troubleShoot_ exists here because BuildErrorPage ran above; without an openHelp callback a
    // click does nothing.
    connect(troubleShoot_, &QPushButton::clicked, this, [this] {
        if (parts_.openHelp) {
            parts_.openHelp(kTroubleShootTopic);
        }
    });
    // ShowOptions puts the session's choices into the controls before Relabel ends in ShowView and
    // shows the first page.
    ShowOptions();
    Relabel();
}

BurnDialog::~BurnDialog()
{
    // Closing the target first answers any worker blocked in Send with 0 and drops later messages,
    // so none reach the session while it ends.
    target_.Close();
    // Reset here so the session ends before hold_. Member destruction would otherwise release
    // hold_ first, because it is declared after session_.
    session_.reset();
    // A wait cursor pushed by ShowView is popped, so Qt's override cursor stack stays balanced.
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
    }
}

QWidget* BurnDialog::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(ToQString(kOptionsSection));
    simulate_ = new QRadioButton(QStringLiteral("Simulate"), page);
    writeCd_ = new QRadioButton(QStringLiteral("Write CD"), page);
    auto* speedLabel = new QLabel(QStringLiteral("Writing Speed:"), page);
    speed_ = new QComboBox(page);
    speedLabel->setBuddy(speed_);
    speed_->setAccessibleName(QStringLiteral("Writing speed"));
    normalize_ = new QCheckBox(QStringLiteral("Normalize"), page);
    writeCdText_ = new QCheckBox(QStringLiteral("Write CD Text On CD"), page);
    verify_ = new QCheckBox(QStringLiteral("Verify after burning"), page);
    cdTextNote_ = WrappedLabel(page);
    // The chooser gets the emulated drive, or null when the selected writer is not an image
    // recorder.
    discChooser_ = new ImageDiscChooser(ChosenImageRecorder(parts_.recorder), page);
    SetControlId(*simulate_, kSimulateId);
    SetControlId(*writeCd_, kWriteCdId);
    SetControlId(*speedLabel, kSpeedLabelId);
    SetControlId(*normalize_, kNormalizeId);
    SetControlId(*writeCdText_, kWriteCdTextId);
    SetControlId(*verify_, kVerifyId);
    auto* layout = new QGridLayout(page);
    layout->addWidget(simulate_, 0, 0);
    layout->addWidget(writeCd_, 0, 1);
    layout->addWidget(speedLabel, 1, 0);
    layout->addWidget(speed_, 1, 1);
    layout->addWidget(normalize_, 2, 0, 1, 2);
    layout->addWidget(writeCdText_, 3, 0, 1, 2);
    layout->addWidget(cdTextNote_, 4, 0, 1, 2);
    layout->addWidget(verify_, 5, 0, 1, 2);
    layout->addWidget(discChooser_, 6, 0, 1, 2);
    layout->setRowStretch(7, 1);
    // Any toggle copies every control back into the session's choices. Switching between the two
    // radio buttons fires twice, once for each button.
    for (auto* box : {static_cast<QAbstractButton*>(simulate_), static_cast<QAbstractButton*>(writeCd_),
                      static_cast<QAbstractButton*>(normalize_), static_cast<QAbstractButton*>(writeCdText_),
                      static_cast<QAbstractButton*>(verify_)}) {
        connect(box, &QAbstractButton::toggled, this, [this] { TakeOptions(); });
    }
    connect(speed_, &QComboBox::currentIndexChanged, this, [this] { TakeOptions(); });
    return page;
}

QWidget* BurnDialog::BuildProgressPage()
{
    auto* page = new QWidget;
    page->setObjectName(ToQString(kProgressSection));
    auto* layout = new QGridLayout(page);
    // Each stage gets one row, with a fixed 24-pixel marker column and a stretching label column.
    // The bar and the buffer text take the two rows after the last stage, and the row after them
    // absorbs spare height.
    for (std::size_t stage = 0; stage < velomar::burn::kStageCount; ++stage) {
        markers_[stage] = new QLabel(page);
        markers_[stage]->setFixedWidth(24);
        markers_[stage]->setAlignment(Qt::AlignCenter);
        stageLabels_[stage] = new QLabel(page);
        const int row = static_cast<int>(stage);
        layout->addWidget(markers_[stage], row, 0);
        layout->addWidget(stageLabels_[stage], row, 1);
    }
    bar_ = new QProgressBar(page);
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    bar_->setAlignment(Qt::AlignCenter);
    bar_->setAccessibleName(QStringLiteral("Progress"));
    buffer_ = new QLabel(page);
    layout->addWidget(bar_, static_cast<int>(velomar::burn::kStageCount), 0, 1, 2);
    layout->addWidget(buffer_, static_cast<int>(velomar::burn::kStageCount) + 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(static_cast<int>(velomar::burn::kStageCount) + 2, 1);
    return page;
}

QWidget* BurnDialog::BuildErrorPage()
{
    auto* page = new QWidget;
    page->setObjectName(ToQString(kErrorSection));
    auto* heading = new QLabel(QStringLiteral("An error occurred during processing."), page);
    SetControlId(*heading, kErrorHeadingId);
    errorText_ = WrappedLabel(page);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    troubleShoot_ = new QPushButton(QStringLiteral("Trouble Shoot..."), page);
    SetControlId(*troubleShoot_, kTroubleShootId);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(errorText_, 1);
    layout->addWidget(troubleShoot_, 0, Qt::AlignLeft);
    return page;
}

QWidget* BurnDialog::BuildSuccessPage()
{
    auto* page = new QWidget;
    // This section name has no constant of its own; Relabel looks it up like the others.
    page->setObjectName(QStringLiteral("SUCCESS_DIALOG"));
    successText_ = WrappedLabel(page);
    totals_ = WrappedLabel(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(successText_);
    layout->addWidget(totals_);
    layout->addStretch();
    return page;
}

QWidget* BurnDialog::BuildCancelledPage()
{
    auto* page = new QWidget;
    page->setObjectName(ToQString(kCancelledSection));
    auto* text = new QLabel(QStringLiteral("The progress was canceled!"), page);
    SetControlId(*text, kCancelledTextId);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

void BurnDialog::ShowOptions()
{
    const auto& page = session_->Options();
    // The blockers keep each setter from firing TakeOptions. Otherwise it would write back a mix
    // of old and new values, such as the old speed with the new simulate choice.
    const QSignalBlocker simulateBlock(simulate_);
    const QSignalBlocker writeBlock(writeCd_);
    const QSignalBlocker speedBlock(speed_);
    const QSignalBlocker normalizeBlock(normalize_);
    const QSignalBlocker cdTextBlock(writeCdText_);
    const QSignalBlocker verifyBlock(verify_);
    simulate_->setChecked(page.choices.simulate);
    // Unchecking one radio button does not check the other, so both are set.
    writeCd_->setChecked(!page.choices.simulate);
    speed_->setCurrentIndex(static_cast<int>(page.SpeedEntry()));
    normalize_->setChecked(page.choices.normalize);
    writeCdText_->setChecked(page.choices.writeCdText);
    // The session decides whether CD text can be chosen, and the note beside it is shown only when
    // it has text.
    writeCdText_->setEnabled(page.CdTextEnabled());
    verify_->setChecked(page.choices.verify);
    cdTextNote_->setText(ToQString(page.CdTextNote()));
    cdTextNote_->setVisible(!page.CdTextNote().empty());
}

void BurnDialog::TakeOptions()
{
    auto& choices = session_->Options().choices;
    choices.simulate = simulate_->isChecked();
    // currentIndex is -1 on an empty list; it is clamped to entry 0.
    session_->Options().ChooseSpeed(static_cast<std::size_t>(std::max(0, speed_->currentIndex())));
    choices.normalize = normalize_->isChecked();
    choices.writeCdText = writeCdText_->isChecked();
    choices.verify = verify_->isChecked();
}

void BurnDialog::OnOk()
{
    // In the options state OK starts the burn: the choices are taken and the writer held, and a
    // refusal leaves the dialog on the options page. In any later state the session returns a
    // result code to close with, or nothing to stay open.
    if (session_->State() == velomar::burn::BurnState::Options) {
        TakeOptions();
        if (!HoldWriter()) {
            return;
        }
        session_->Burn();
        discChooser_->Refresh();
        ShowView();
        return;
    }
    if (const auto result = session_->Ok()) {
        done(static_cast<int>(*result));
    }
}

bool BurnDialog::HoldWriter()
{
    auto* transport = parts_.recorder.Transport();
    // Already held, or no transport to hold through: nothing to do.
    if (hold_ || transport == nullptr) {
        return true;
    }
    auto held = transport->HoldSelectedDevice();
    if (!held.Held()) {
        parts_.presenter.Show(held.refusal, "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Stop});
        return false;
    }
    // Kept until the dialog is destroyed, after the session has been reset.
    hold_ = std::move(held.hold);
    return true;
}

void BurnDialog::reject()
{
    // Disabled while a drive command of its checks runs beside it: the
    // session is in the middle of a step.
    if (!isEnabled()) {
        return;
    }
    // The options state is left before Cancel is asked.
    if (session_->State() == velomar::burn::BurnState::Options) {
        session_->LeaveOptions();
    }
    // A result closes the dialog with that code; otherwise the dialog stays open and the view is
    // refreshed.
    if (const auto result = session_->Cancel()) {
        done(static_cast<int>(*result));
        return;
    }
    ShowView();
}

void BurnDialog::ShowView()
{
    const auto& view = session_->View();
    pages_->setCurrentIndex(static_cast<int>(view.page));
    // Each stage gets its marker, its possibly localized label, and bold type while it is current.
    for (std::size_t stage = 0; stage < velomar::burn::kStageCount; ++stage) {
        markers_[stage]->setText(MarkerOf(view.marks[stage]));
        stageLabels_[stage]->setText(StageText(view.stageNames[stage], view.stageLabels[stage]));
        QFont font = stageLabels_[stage]->font();
        font.setBold(view.marks[stage] == velomar::burn::StageMark::Current);
        stageLabels_[stage]->setFont(font);
    }
    // The read-back step belongs only to a burn that verifies.
    const bool showVerifying = view.verifies;
    markers_[static_cast<std::size_t>(velomar::burn::BurnStage::Verifying)]->setVisible(showVerifying);
    stageLabels_[static_cast<std::size_t>(velomar::burn::BurnStage::Verifying)]->setVisible(showVerifying);
    bar_->setValue(view.barPosition);
    bar_->setFormat(ToQString(view.progressText));
    // The buffer line appears only while the session reports a fill, formatted through the
    // recorder buffer text.
    buffer_->setVisible(view.bufferFill.has_value());
    if (view.bufferFill) {
        buffer_->setText(
            ToQString(app::LangFormat(app::kTextRecorderBuffer, {std::int64_t{*view.bufferFill}})));
    }
    errorText_->setText(ToQString(view.errorText));
    // The verified text, when there is one, goes on its own line under the success text.
    successText_->setText(ToQString(view.verifiedText.empty() ? view.successText
                                                              : view.successText + "\n" + view.verifiedText));
    totals_->setText(ToQString(view.totalsText));
    ok_->setEnabled(view.okEnabled);
    const auto localizedCancel = app::LocalizedControlLabel(kBurnDialogSection, kBurnCancelId);
    // Only the built-in Cancel caption is replaced, and only when a translation exists; any other
    // caption shows as the session gives it.
    cancel_->setText(view.cancelCaption == kBuiltinCancel && !localizedCancel.empty()
                         ? ToQString(localizedCancel)
                         : ToQString(view.cancelCaption));
    cancel_->setEnabled(view.cancelEnabled);
    const auto title = app::LocalizedCaption(kBurnDialogSection);
    // The title is the localized caption, or the built-in one when the language has none, combined
    // with the simulating flag by BurnDialogTitle.
    setWindowTitle(ToQString(velomar::burn::BurnDialogTitle(title.empty() ? kBuiltinTitle : title, view.simulating)));
    // The log window is shown once the log asks to be visible; it is never hidden here.
    if (parts_.log.Log().Visible() && !parts_.log.isVisible()) {
        parts_.log.show();
    }
    const bool waiting = session_->Stopping();
    // waitCursor_ records whether an override cursor is pushed, so each change of Stopping pushes
    // or pops exactly once.
    if (waiting != waitCursor_) {
        waitCursor_ = waiting;
        if (waiting) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
}

void BurnDialog::Relabel()
{
    SectionDialog::Relabel();
    // Every page is localized from the section named by its object name.
    for (int index = 0; index < pages_->count(); ++index) {
        auto* page = pages_->widget(index);
        LocalizeWindow(*page, page->objectName().toStdString());
    }
    // ShowView runs again because stage labels, the Cancel caption and the title are looked up in
    // the current language each time they are shown.
    discChooser_->Refresh();
    ShowView();
}

}  // namespace velomar::ui::burn
