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

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = screenFor(window)) {
        window->adjustSize();
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
    }
}
