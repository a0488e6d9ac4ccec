#pragma once

// Fingers on a touch screen, as QtTest delivers them through the window
// system: a touch-down, a touch-up, and everything between.

#include <QPointer>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>

inline QPointingDevice *schermoTattile()
{
    static QPointingDevice *const schermo = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return schermo;
}

// Where a finger lands on a widget when no point is given: its centre.
inline QPoint puntoDi(const QWidget *w, QPoint punto = QPoint(-1, -1))
{
    return punto == QPoint(-1, -1) ? w->rect().center() : punto;
}

// A finger comes down on the widget; it stays there until alzaDito.
inline void appoggiaDito(QWidget *w, QPoint punto = QPoint(-1, -1), int dito = 0)
{
    QTest::touchEvent(w->window(), schermoTattile()).press(dito, w->mapTo(w->window(), puntoDi(w, punto)), w->window());
}

// The finger comes up where it is now, given in the coordinates of w.
inline void alzaDito(QWidget *w, QPoint punto = QPoint(-1, -1), int dito = 0)
{
    QTest::touchEvent(w->window(), schermoTattile())
        .release(dito, w->mapTo(w->window(), puntoDi(w, punto)), w->window());
}

// A tap: down and up at the same place. The widget may be gone after the
// touch-down (a tap that closes its screen); the finger still comes up.
inline void tocca(QWidget *w, QPoint punto = QPoint(-1, -1))
{
    QWidget *finestra = w->window();
    const QPoint nellaFinestra = w->mapTo(finestra, puntoDi(w, punto));
    QPointer<QWidget> viva = finestra;
    QTest::touchEvent(finestra, schermoTattile()).press(0, nellaFinestra, finestra);
    if (viva)
        QTest::touchEvent(finestra, schermoTattile()).release(0, nellaFinestra, finestra);
}
