#pragma once
// SIGTERM as an ordinary event of the window's thread: the handler only
// writes a byte to a pipe, and a socket notifier reads it and runs the
// callback, where anything may be done.
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace velomar::ui {

class TerminationSignal final : public QObject {
public:
    explicit TerminationSignal(std::function<void()> onTerminate, QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    std::function<void()> onTerminate_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velomar::ui
