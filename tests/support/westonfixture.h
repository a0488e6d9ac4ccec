#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <sys/types.h>

// A Wayland compositor of the test's own: weston on its headless backend with a
// configuration, a runtime folder (mode 0700) and a socket of its own, so a
// desktop session the tests are started from is never seen or touched.
//
// start() comes before the QApplication: it points this process at the
// compositor (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland, no
// DISPLAY to fall back on), and the application connects as it is created.
// stop() comes after the application has gone, since Qt ends a program whose
// compositor goes away; it ends weston by its process id and looks for
// anything of it still running.
//
// It needs no event loop: it runs before there is any.
class WestonFixture
{
public:
    WestonFixture() = default;
    ~WestonFixture();
    WestonFixture(const WestonFixture &) = delete;
    WestonFixture &operator=(const WestonFixture &) = delete;

    // Why the compositor or Qt's Wayland platform cannot run here, or empty.
    static QString unavailableReason();

    // The output's size. The configuration shows no panel, so a maximized
    // window is given all of it.
    static QSize outputSize() { return {1280, 800}; }

    // Starts weston and waits for its socket. False with error().
    bool start();
    // Ends weston by its process id and waits for it and its clients to go.
    // False with error() when weston had to be killed or something of it was
    // left; what was left is killed then. Removes the runtime folder. Safe to
    // call twice.
    bool stop();

    bool running() const { return m_pid > 0; }
    QString error() const { return m_error; }
    QString socketName() const { return m_socket; }
    QString runtimeFolder() const { return m_folder; }
    pid_t pid() const { return m_pid; }
    // The last lines of weston's log, for failure messages.
    QString logTail(int lines = 25) const;

private:
    QList<pid_t> processesOfTheSession() const;

    QString m_folder;
    QString m_socket;
    pid_t m_pid = 0;
    QString m_error;
};
