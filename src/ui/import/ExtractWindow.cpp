#include "ui/import/ExtractWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Localize.h"

namespace velomar::ui::import {

ExtractWindow::ExtractWindow(QWidget* parent)
    // The caption is the progress's own (Show).
    : SectionDialog(kExtractSection, {}, parent),
      currentTrack_(new QLabel(this)),
      elapsed_(new QLabel(this)),
      estimated_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(AddButton(QStringLiteral("Cancel"), kExtractCancelId, QDialogButtonBox::RejectRole)),
      target_([this](platform::Message& message) { return OnMessage(message); })
{
    auto* currentLabel = new QLabel(QStringLiteral("Current track:"), this);
    auto* elapsedLabel = new QLabel(QStringLiteral("Time Elapsed:"), this);
    auto* estimatedLabel = new QLabel(QStringLiteral("Time Estimated:"), this);
    SetControlId(*currentLabel, kCurrentTrackLabelId);
    SetControlId(*elapsedLabel, kElapsedLabelId);
    SetControlId(*estimatedLabel, kEstimatedLabelId);
    currentLabel->setBuddy(currentTrack_);
    currentTrack_->setAccessibleName(QStringLiteral("Current track"));
    elapsed_->setAccessibleName(QStringLiteral("Time Elapsed"));
    estimated_->setAccessibleName(QStringLiteral("Time Estimated"));
    bar_->setAccessibleName(QStringLiteral("Progress"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);

    auto* fields = new QGridLayout;
    fields->addWidget(currentLabel, 0, 0);
    fields->addWidget(currentTrack_, 0, 1, 1, 3);
    fields->addWidget(elapsedLabel, 1, 0);
    fields->addWidget(elapsed_, 1, 1);
    fields->addWidget(estimatedLabel, 1, 2);
    fields->addWidget(estimated_, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(bar_);
    layout->addWidget(&ButtonRow());
    resize(420, 150);
    Relabel();
    Show();
}

ExtractWindow::~ExtractWindow()
{
    target_.Close();
    workerEnded_ = {};
}

void ExtractWindow::Follow(std::unique_ptr<velomar::import::ExtractJob> job)
{
    job_ = std::move(job);
    if (!job_) {
        return;
    }
    workerEnded_ = job_->Finished().Subscribe(
        [this] { QMetaObject::invokeMethod(this, [this] { WorkerEnded(); }, Qt::QueuedConnection); });
    // The worker may have ended before the subscription.
    if (job_->Finished().IsSet()) {
        QMetaObject::invokeMethod(this, [this] { WorkerEnded(); }, Qt::QueuedConnection);
    }
}

void ExtractWindow::reject()
{
    if (job_ && progress_.Result() == velomar::import::ExtractWindowResult::Running) {
        progress_.Cancel(*job_);
        Show();
        return;
    }
    QDialog::reject();
}

std::intptr_t ExtractWindow::OnMessage(platform::Message& message)
{
    if (!progress_.Handle(message)) {
        return 0;
    }
    ShowAndCloseWhenDone();
    return 1;
}

void ExtractWindow::WorkerEnded()
{
    if (job_) {
        job_->Join();
    }
    progress_.WorkerEnded();
    ShowAndCloseWhenDone();
}

void ExtractWindow::ShowAndCloseWhenDone()
{
    Show();
    // The window goes only once the worker has: until then a late message
    // still finds it.
    if (!closed_ && progress_.Result() != velomar::import::ExtractWindowResult::Running && job_ &&
        job_->Finished().IsSet()) {
        job_->Join();
        closed_ = true;
        done(progress_.Result() == velomar::import::ExtractWindowResult::Ok ? Accepted : Rejected);
    }
}

void ExtractWindow::Show()
{
    setWindowTitle(ToQString(progress_.Caption()));
    currentTrack_->setText(ToQString(progress_.CurrentTrack()));
    const auto& texts = progress_.Texts();
    elapsed_->setText(ToQString(texts.elapsed));
    estimated_->setText(ToQString(texts.estimated));
    bar_->setValue(texts.barPosition);
    bar_->setFormat(ToQString(texts.barText));
    cancel_->setEnabled(!progress_.Stopping());
}

}  // namespace velomar::ui::import
