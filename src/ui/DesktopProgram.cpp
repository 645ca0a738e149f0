/*
 * Starts and runs the desktop program. It checks for a display, builds the QApplication and takes
 * the lock of the program folder. If another instance holds that lock, it asks that instance over
 * a local socket to come to the front before giving up. The first instance then picks the
 * language, builds the main window with its services and listens under the same socket name for
 * later front requests. A termination signal or a session's commit request cancels the window's
 * current path, and an event filter quits the event loop once the window is hidden after its exit.
 */
#include "ui/DesktopProgram.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>
#include <variant>

#include "app/Languages.h"
#include "app/SystemLanguage.h"
#include "app/Texts.h"
#include "platform/AppPaths.h"
#include "platform/InstanceLock.h"
#include "platform/KeyValueStore.h"
#include "ui/FileDialogs.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxPresenter.h"
#include "ui/TerminationSignal.h"
#include "ui/ToQString.h"

namespace velomar::ui {
namespace {

// The first program of a program folder listens under a name made from the
// folder; a second start asks it to come to the front.
QString FrontRequestName(const std::filesystem::path& programFolder)
{
    // The name depends only on the folder. Only the first 16 hex digits of the SHA-1 are kept, so
    // the name is always "velomar-" followed by 16 characters.
    const auto hash =
        QCryptographicHash::hash(QByteArray::fromStdString(programFolder.string()), QCryptographicHash::Sha1);
    return QStringLiteral("velomar-") + QString::fromLatin1(hash.toHex().left(16));
}

bool AskFirstToComeToFront(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // The second start waits at most one second for the first instance. No answer leads to the
    // "already running" message below.
    if (!socket.waitForConnected(1000)) {
        return false;
    }
    socket.write("front\n");
    return socket.waitForBytesWritten(1000);
}

// A variable that is set but empty counts as unset.
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayAvailable()
{
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

int RunDesktopProgram(int argc, char** argv)
{
    // Without a display there is nothing to show a window on: one line, and
    // no window.
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "velomar: %s\n", app::LangString(app::kTextNoDisplay).c_str());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velomar"));
    QApplication::setApplicationVersion(QStringLiteral(VELOMAR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.velomar.Velomar"));
    // Closing the last window does not end the loop; the Quitter filter below decides when it
    // ends.
    QApplication::setQuitOnLastWindowClosed(false);
    // From here on a SIGTERM waits in the event loop for the main window.
    MainWindow* running = nullptr;
    // Until running is set further down, a signal finds no window and does nothing here.
    TerminationSignal termination([&running] {
        if (running) {
            running->CancelPath();
        }
    });

    const auto paths = platform::CurrentAppPaths();
    std::error_code error;
    std::filesystem::create_directories(paths.programFolder, error);
    auto lock = platform::InstanceLock::Acquire(paths.programFolder / "velomar.lock");
    if (auto* refused = std::get_if<platform::InstanceLock::Refused>(&lock)) {
        if (refused->why == platform::InstanceLock::Refusal::HeldByAnother) {
            if (AskFirstToComeToFront(FrontRequestName(paths.programFolder))) {
                return 0;
            }
            const auto text = app::LangString(app::kTextAlreadyRunning);
            std::fprintf(stderr, "velomar: %s\n", text.c_str());
            QMessageBox::information(nullptr, QStringLiteral("Velomar"), ToQString(text));
            return 1;
        }
        // Any other refusal is only printed, and the program carries on without the lock.
        std::fprintf(stderr, "velomar: %s\n", refused->reason.c_str());
    }

    app::RecordSystemLanguage(paths);
    app::SelectStartupLanguage(paths);

    QtMessageBoxPresenter presenter;
    QtFileDialogs dialogs;
    platform::ProfileKeyValueStore autoPlayStore(paths.programFolder / "autoplay.ini", "Verbs");
    MainWindow window(MainWindowServices{paths, presenter, dialogs, autoPlayStore, {}, nullptr, {}});
    presenter.SetParent(&window);

    running = &window;
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.CancelPath(); });

    // The program ends when the main window has gone through its exit.
    struct Quitter final : QObject {
        MainWindow* window = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == window && event->type() == QEvent::Hide && window->Exited()) {
                QCoreApplication::quit();
            }
            return false;
        }
    } quitter;
    quitter.window = &window;
    window.installEventFilter(&quitter);

    QLocalServer frontRequests;
    const auto requestName = FrontRequestName(paths.programFolder);
    // A server name left behind by an earlier run is removed first, so that listen does not fail
    // on it.
    QLocalServer::removeServer(requestName);
    // Only the same user may connect to ask for the front.
    frontRequests.setSocketOptions(QLocalServer::UserAccessOption);
    frontRequests.listen(requestName);
    QObject::connect(&frontRequests, &QLocalServer::newConnection, &window, [&frontRequests, &window] {
        // Each pending connection is only a request to come forward. Its bytes are never read, and
        // the socket is deleted later.
        while (auto* connection = frontRequests.nextPendingConnection()) {
            connection->deleteLater();
            window.showNormal();
            window.raise();
            window.activateWindow();
        }
    });

    window.ShowPlaced();
    QApplication::exec();
    return 0;
}

}  // namespace velomar::ui
