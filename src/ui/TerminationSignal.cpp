/*
 * Turns SIGTERM into a callback on the Qt event loop through a self-pipe. The handler writes one
 * byte to a non-blocking pipe. A QSocketNotifier on the read end wakes the loop, and its slot
 * drains the pipe and calls onTerminate_. The destructor puts SIGTERM back to its default action.
 */
#include "ui/TerminationSignal.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>

namespace velomar::ui {
namespace {

// The pipe outlives every handler call: it is made once and never closed
// while the handler is installed.
std::array<int, 2> signalPipe{-1, -1};

extern "C" void OnTerminate(int /*signal*/)
{
    const char byte = 1;
    // write is async-signal-safe. With O_NONBLOCK, a full pipe makes it fail instead of blocking,
    // and a byte already waiting is enough to wake the loop.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), onTerminate_(std::move(onTerminate))
{
    // The pipe is made once and reused by later instances. If it cannot be made, no handler is
    // installed and SIGTERM keeps its default action.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        std::array<char, 16> bytes{};
        // Draining until empty folds several signals into one callback.
        while (::read(signalPipe[0], bytes.data(), bytes.size()) > 0) {
        }
        if (onTerminate_) {
            onTerminate_();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace velomar::ui
