/*
 * Wraps a drive command so that it runs on a worker thread while the calling thread turns a local
 * event loop until the command ends. The window is disabled and a wait cursor is shown during the
 * wait, and both are restored afterwards.
 */
#include "ui/burn/DriveCallBeside.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include <thread>

namespace velomar::ui::burn {

velomar::burn::DriveCall DriveCallBeside(QWidget& window)
{
    // QPointer turns null if the window is destroyed during a wait, so each later use checks it.
    QPointer<QWidget> guarded(&window);
    return [guarded](const std::function<void()>& command) {
        QEventLoop loop;
        const bool wasEnabled = guarded && guarded->isEnabled();
        if (guarded) {
            guarded->setEnabled(false);
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            // The quit is queued: posted before exec() starts, it still ends it.
            std::jthread worker([&command, &loop] {
                command();
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
            // The jthread joins at the closing brace, after exec returns, so the command has
            // finished before the cursor and window are restored.
            loop.exec();
        }
        QApplication::restoreOverrideCursor();
        if (guarded && wasEnabled) {
            guarded->setEnabled(true);
        }
    };
}

}  // namespace velomar::ui::burn
