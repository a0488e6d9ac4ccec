/*
 * Places windows, leaving the position to a Wayland compositor and otherwise sizing against the
 * available area of the parent's screen, or the primary screen.
 */
#include "platform/windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
QScreen *screenFor(QWidget *window)
{
    // A parent that has no screen yet falls back to the primary screen.
    if (window->parentWidget() && window->parentWidget()->screen())
        return window->parentWidget()->screen();
    return QGuiApplication::primaryScreen();
}

bool compositorPlacesWindows()
{
    // "wayland", and "wayland-egl" or the like when a plugin is asked for by its full name.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

void showMaximizedOnScreen(QWidget *window)
{
    if (!compositorPlacesWindows()) {
        // availableGeometry leaves out taskbars and docks.
        if (QScreen *screen = screenFor(window))
            window->setGeometry(screen->availableGeometry());
    }
    window->showMaximized();
}

bool raiseIfShown(QWidget *window)
{
    if (!window->isVisible())
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

void bringMaximizedToFront(QWidget *window)
{
    // Only a minimized window is shown again; one already visible is just raised.
    if (window->isMinimized())
        showMaximizedOnScreen(window);
    window->raise();
    window->activateWindow();
}

void centreOnScreen(QWidget *window, const QSize &size)
{
    if (size.isEmpty())
        window->adjustSize();
    else
        window->resize(size);
    // The size is still applied under Wayland; only the position is left to the compositor.
    if (compositorPlacesWindows())
        return;
    if (QScreen *screen = screenFor(window)) {
        // A 400x300 window on a 1920x1040 area at the origin gets its top left at (760, 370).
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
    }
}

void centreOnScreen(QWidget *window)
{
    centreOnScreen(window, QSize());
}
