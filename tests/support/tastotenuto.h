#pragma once

// A key held down until the keyboard repeats it, as X11 and Wayland deliver
// it: the press, then a repeated release and press for every repeat, then the
// real release. Each event goes where the keyboard would send it at that
// moment: the focused control, else the active window.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void tieniPremuto(Qt::Key key, int ripetizioni, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    QString testo;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        testo = QStringLiteral("\r");
    else if (key == Qt::Key_Space)
        testo = QStringLiteral(" ");
    auto invia = [&](QEvent::Type tipo, bool ripetuto) {
        QWidget *destinatario = QApplication::focusWidget();
        if (!destinatario)
            destinatario = QApplication::activeWindow();
        if (!destinatario)
            return;
        QKeyEvent evento(tipo, key, modificatori, testo, ripetuto);
        QApplication::sendEvent(destinatario, &evento);
    };
    invia(QEvent::KeyPress, false);
    for (int i = 0; i < ripetizioni; ++i) {
        invia(QEvent::KeyRelease, true);
        invia(QEvent::KeyPress, true);
    }
    invia(QEvent::KeyRelease, false);
}
