#pragma once

// Runs an action that may open a modal screen and looks at that screen from
// inside its own event loop, then closes it, so the action can return.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

struct ScreenSeen
{
    bool opened = false;
    bool modal = false; // it was the application's active modal widget
    bool stillOpenAfterClose = false;
    QString className;
    QString title;
    QRect geometry;
    QSize minimumSize;
    QSize maximumSize;
    QStringList texts;   // every label's text, in creation order
    QStringList buttons; // every push button's text
    QColor background;
};

// close receives the modal screen and closes it by the means under test.
// If it stays open, it is rejected so the test ends instead of hanging.
inline ScreenSeen whileModal(const std::function<void()> &action, const std::function<void(QWidget *)> &close)
{
    ScreenSeen seen;
    QTimer poll;
    poll.setInterval(10);
    int afterClose = -1;
    QPointer<QWidget> screen;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (!screen) {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            screen = w;
            seen.opened = true;
            seen.modal = true;
            seen.className = QString::fromLatin1(w->metaObject()->className());
            seen.title = w->windowTitle();
            seen.geometry = w->geometry();
            seen.minimumSize = w->minimumSize();
            seen.maximumSize = w->maximumSize();
            seen.background = w->palette().color(QPalette::Window);
            for (QLabel *l : w->findChildren<QLabel *>())
                seen.texts << l->text();
            for (QPushButton *b : w->findChildren<QPushButton *>())
                seen.buttons << b->text();
            close(w);
            afterClose = 0;
            return;
        }
        if (afterClose >= 0 && screen->isVisible() && ++afterClose > 50) {
            seen.stillOpenAfterClose = true;
            if (auto *dialog = qobject_cast<QDialog *>(screen.data()))
                dialog->reject();
            else
                screen->hide();
        }
    });
    poll.start();
    action();
    QApplication::processEvents();
    poll.stop();
    if (screen && afterClose == 0 && screen->isVisible())
        seen.stillOpenAfterClose = true;
    return seen;
}
