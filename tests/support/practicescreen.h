#pragma once

// Drives the practice screen in-process: opens it over a stand-in for the
// window that opens it, finds its controls by their designer names and
// presses them with real mouse, touch and key events.

#include "practice/frmoperativo.h"
#include "support/fixture.h"
#include "support/tocco.h"
#include "widgets/selectionbutton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

struct PracticeScreen
{
    Fixture &f;
    QWidget opener;
    QPointer<FrmOperativo> screen;

    explicit PracticeScreen(Fixture &fixture)
        : f(fixture)
    { }
    ~PracticeScreen() { delete screen.data(); }

    // A new practice screen, shown maximized; false if it never appeared.
    bool open()
    {
        delete screen.data();
        screen = new FrmOperativo(f.sessione, f.services, &opener);
        screen->apri();
        return QTest::qWaitForWindowExposed(screen);
    }

    bool activate()
    {
        screen->activateWindow();
        QApplication::setActiveWindow(screen);
        return QTest::qWaitForWindowActive(screen);
    }

    template <typename T = QWidget> T *control(const char *name) const
    {
        return screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    QString text(const char *name) const
    {
        const QLabel *label = control<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
    }

    bool usable(const char *panel) const { return screen && screen->riquadroUsabile() == control(panel); }

    // A mouse button goes down on the control and, if it still exists, comes up again.
    void press(const char *name, Qt::MouseButton button = Qt::LeftButton)
    {
        QPointer<QWidget> w = control(name);
        QVERIFY2(w, name);
        QTest::mousePress(w, button);
        if (w)
            QTest::mouseRelease(w, button);
    }

    // A finger taps the control.
    void tap(const char *name)
    {
        QWidget *w = control(name);
        QVERIFY2(w, name);
        tocca(w);
    }

    // Digits typed on the number keypad.
    void type(const QString &digits)
    {
        for (const QChar c : digits) {
            const QByteArray name = "Option1_" + QByteArray(1, char(c.toLatin1()));
            press(name.constData());
        }
    }

    // A key as the keyboard delivers it: to the focused control, else the window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != screen)
            target = screen;
        QTest::keyClick(target, k, modifiers);
    }

    StatoEsercitazione &stato() { return f.sessione.stato; }
};
