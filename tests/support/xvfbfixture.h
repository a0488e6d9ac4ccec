#pragma once

#include <QSize>
#include <QString>
#include <sys/types.h>

// An X server of the test's own (Xvfb) with a window manager (openbox), as a
// desktop session has one: it decorates the windows, maximizes them within
// the screen and gives them their size after they show, which a bare X server
// never does.
//
// start() comes before the QApplication: it points this process at the
// server (DISPLAY, QT_QPA_PLATFORM=xcb, no WAYLAND_DISPLAY to fall back on).
// stop() comes after the application has gone, since Qt ends a program whose
// X server goes away; it ends both by their process ids.
//
// It needs no event loop: it runs before there is any.
class XvfbFixture
{
public:
    XvfbFixture() = default;
    ~XvfbFixture();
    XvfbFixture(const XvfbFixture &) = delete;
    XvfbFixture &operator=(const XvfbFixture &) = delete;

    // Why the server, the window manager or Qt's X11 platform cannot run here, or empty.
    static QString unavailableReason();

    // The screen's size: the small projector a classroom may still have.
    static QSize screenSize() { return {1024, 768}; }

    // Starts Xvfb, then openbox, and waits until the window manager has
    // taken the screen. False with error().
    bool start();
    // Ends openbox and Xvfb by their process ids. False with error() when one
    // had to be killed. Safe to call twice.
    bool stop();

    bool running() const { return m_xvfb > 0 && m_windowManager > 0; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

private:
    bool windowManagerReady() const;

    QString m_display;
    pid_t m_xvfb = 0;
    pid_t m_windowManager = 0;
    QString m_error;
};
