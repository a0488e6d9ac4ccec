#include "platform/windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
QScreen *screenFor(QWidget *window)
{
    if (window->parentWidget() && window->parentWidget()->screen())
        return window->parentWidget()->screen();
    return QGuiApplication::primaryScreen();
}
} // namespace

void showMaximizedOnScreen(QWidget *window)
{
    if (QScreen *screen = screenFor(window))
        window->setGeometry(screen->availableGeometry());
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

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = screenFor(window)) {
        window->adjustSize();
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
    }
}
