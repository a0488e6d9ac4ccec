#pragma once

// What assistive technology gets from the program, in-process on the offscreen
// platform: the accessible tree through QAccessible, and the events Qt sends.
// Qt sends no event until its platform accessibility is switched on, and only
// its private API switches it on where no screen reader asks (offscreen); the
// tests that need events skip without Qt's private headers.

#include "support/ci.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace ascolto {

struct Evento
{
    QAccessible::Event tipo = QAccessible::InvalidEvent;
    QPointer<QObject> oggetto;
    QAccessible::Role ruolo = QAccessible::NoRole;
    QString nome;
    QAccessible::State cambiato; // state-change events only
};

// Switches the events on and starts recording them; false, with the reason,
// where that cannot be done here.
bool attiva(QString *motivo);
// QSKIPs (QFAILs under CI=true) when the events cannot be switched on.
#define RICHIEDI_EVENTI()                                                                                              \
    do {                                                                                                               \
        QString motivo_;                                                                                               \
        if (!ascolto::attiva(&motivo_)) {                                                                              \
            if (runningInCi())                                                                                         \
                QFAIL(qPrintable(motivo_));                                                                            \
            QSKIP(qPrintable(motivo_));                                                                                \
        }                                                                                                              \
    } while (false)

const QList<Evento> &eventi();
void svuota();

// The texts of the notifications that showed since the last svuota(): what a
// screen reader such as Orca speaks as they show.
QStringList annunci();
// The same after letting the event loop run, as announcements go out then.
QStringList annunciDopoUnGiro();

QAccessibleInterface *interfaccia(QObject *oggetto);
QString nome(QObject *oggetto);
QAccessible::Role ruolo(QObject *oggetto);
QAccessible::State stato(QObject *oggetto);
// The actions offered now ("Press", "SetFocus", ...).
QStringList azioni(QObject *oggetto);
// Runs the named action, as a screen reader or a switch device would.
void esegui(QObject *oggetto, const QString &azione);

// Every object under the window that a screen reader can reach: shown, not
// inside a covered panel, depth first in the order of the tree.
QList<QAccessibleInterface *> raggiungibili(QWidget *finestra);
// One line per reachable object: "role 'name'", to print when a check fails.
QString descrivi(QAccessibleInterface *i);

} // namespace ascolto
