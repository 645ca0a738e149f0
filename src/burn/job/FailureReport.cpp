/*
 * Routes the audio threads' messages through one mutex-guarded router. A WM_PRODUCER_ERROR becomes
 * a call to Fail and goes no further; a WM_LOG_TEXT goes to the log target, and the router keeps
 * its text when it is an error line; everything else goes to the window target. Fail keeps only
 * the first failure's text, cut to 1023 characters, and posts it once to the window, while every
 * call sets the stop event.
 */
#include "burn/job/FailureReport.h"

#include <algorithm>
#include <utility>

#include "platform/MessageIds.h"

namespace velomar::burn {

namespace {

constexpr std::intptr_t kErrorLine = 1;
// The window takes the text as a 1024-byte block with its closing zero.
constexpr std::size_t kTextLimit = 1023;

}  // namespace

FailureReport::FailureReport(platform::Event& stop) : stop_(stop) {}

void FailureReport::SetWindow(platform::MessageTarget* window)
{
    std::lock_guard lock(mutex_);
    window_ = window;
}

void FailureReport::SetLog(platform::MessageTarget* log)
{
    std::lock_guard lock(mutex_);
    log_ = log;
}

platform::MessageTarget* FailureReport::Route(platform::Message& message)
{
    // Checked before the lock is taken because Fail locks the same mutex itself; a null return
    // makes Post and Send drop the message.
    if (message.id == platform::WM_PRODUCER_ERROR) {
        Fail(std::move(message.text));
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (message.id == platform::WM_LOG_TEXT) {
        if (message.lParam == kErrorLine) {
            lastErrorLine_ = message.text;
        }
        return log_;
    }
    return window_;
}

void FailureReport::Post(platform::Message message)
{
    if (platform::MessageTarget* target = Route(message)) {
        target->Post(std::move(message));
    }
}

std::intptr_t FailureReport::Send(platform::Message message)
{
    if (platform::MessageTarget* target = Route(message)) {
        return target->Send(std::move(message));
    }
    // A message with no target answers 0: a failure already taken, or a window or log that was
    // never set.
    return 0;
}

void FailureReport::Fail(std::string text)
{
    platform::MessageTarget* window = nullptr;
    {
        std::lock_guard lock(mutex_);
        // A repeated failure still sets the stop event but keeps the first text and posts nothing.
        if (failed_) {
            stop_.Set();
            return;
        }
        failed_ = true;
        text.resize(std::min(text.size(), kTextLimit));
        text_ = text;
        window = window_;
    }
    // The stop comes first: when the window hears of the failure, every
    // thread of the job is already on its way out.
    stop_.Set();
    if (window != nullptr) {
        platform::Message message;
        message.id = platform::WM_PRODUCER_ERROR;
        message.text = std::move(text);
        window->Post(std::move(message));
    }
}

bool FailureReport::Failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string FailureReport::Text() const
{
    std::lock_guard lock(mutex_);
    return text_;
}

std::string FailureReport::LastErrorLine() const
{
    std::lock_guard lock(mutex_);
    return lastErrorLine_;
}

}  // namespace velomar::burn
