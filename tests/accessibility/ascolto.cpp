/*
 * Records the accessibility events Qt sends into one process-wide list, and reads widgets'
 * accessible trees for the tests. attiva must run first: it switches on the platform accessibility
 * through Qt's private API and installs registra as the update handler, so each event is then
 * appended to the list. svuota clears the list between checks, and annunci filters it for
 * notifications that showed. The query helpers all go through interfaccia and return neutral
 * values when an object is null or has no interface.
 */
#include "ascolto.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef CON_QT_PRIVATO
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

namespace ascolto {

namespace {
QList<Evento> &registro()
{
    // A function-local static, so every test in the process shares one list, created on first use.
    static QList<Evento> eventi;
    return eventi;
}

void registra(QAccessibleEvent *evento)
{
    Evento e;
    e.tipo = evento->type();
    e.oggetto = evento->object();
    if (QAccessibleInterface *i = evento->accessibleInterface()) {
        e.ruolo = i->role();
        e.nome = i->text(QAccessible::Name);
    }
    // Only state-change events carry the changed states; the downcast is valid because the type
    // was checked first.
    if (evento->type() == QAccessible::StateChanged)
        e.cambiato = static_cast<QAccessibleStateChangeEvent *>(evento)->changedStates();
    registro().append(e);
}
} // namespace

bool attiva(QString *motivo)
{
#ifdef CON_QT_PRIVATO
    QPlatformAccessibility *piattaforma = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!piattaforma) {
        *motivo = QStringLiteral("this platform has no accessibility support");
        return false;
    }
    piattaforma->setActive(true);
    // Events reach registra only after this call; the result reports whether Qt now counts
    // accessibility as active.
    QAccessible::installUpdateHandler(registra);
    return QAccessible::isActive();
#else
    *motivo =
        QStringLiteral("accessibility events need Qt's private headers (qt6-base-private-dev; ./test installs it)");
    return false;
#endif
}

const QList<Evento> &eventi()
{
    return registro();
}

void svuota()
{
    registro().clear();
}

QStringList annunci()
{
    QStringList testi;
    for (const Evento &e : std::as_const(registro())) {
        if (e.tipo == QAccessible::ObjectShow && e.ruolo == QAccessible::Notification)
            testi << e.nome;
    }
    return testi;
}

QStringList annunciDopoUnGiro()
{
    // Runs the event loop twice before reading, so events queued during the first run are also
    // delivered and recorded.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return annunci();
}

QAccessibleInterface *interfaccia(QObject *oggetto)
{
    return oggetto ? QAccessible::queryAccessibleInterface(oggetto) : nullptr;
}

QString nome(QObject *oggetto)
{
    QAccessibleInterface *i = interfaccia(oggetto);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QAccessible::Role ruolo(QObject *oggetto)
{
    QAccessibleInterface *i = interfaccia(oggetto);
    return i ? i->role() : QAccessible::NoRole;
}

QAccessible::State stato(QObject *oggetto)
{
    QAccessibleInterface *i = interfaccia(oggetto);
    return i ? i->state() : QAccessible::State();
}

QStringList azioni(QObject *oggetto)
{
    QAccessibleInterface *i = interfaccia(oggetto);
    QAccessibleActionInterface *a = i ? i->actionInterface() : nullptr;
    return a ? a->actionNames() : QStringList();
}

void esegui(QObject *oggetto, const QString &azione)
{
    QAccessibleInterface *i = interfaccia(oggetto);
    if (QAccessibleActionInterface *a = i ? i->actionInterface() : nullptr)
        a->doAction(azione);
}

QList<QAccessibleInterface *> raggiungibili(QWidget *finestra)
{
    QList<QAccessibleInterface *> trovati;
    // A depth-first walk using an explicit list. The window's own interface starts the walk but is
    // never reported.
    QList<QAccessibleInterface *> daVedere{interfaccia(finestra)};
    while (!daVedere.isEmpty()) {
        QAccessibleInterface *i = daVedere.takeFirst();
        // An invisible node is skipped together with its whole subtree, so the children of a
        // covered panel are never listed.
        if (!i || i->state().invisible)
            continue;
        if (i->object() != finestra)
            trovati << i;
        QList<QAccessibleInterface *> figli;
        for (int k = 0; k < i->childCount(); ++k)
            figli << i->child(k);
        // Children go in front of the nodes still pending, which keeps tree order. For a window
        // with children A and B, A's children are visited before B.
        daVedere = figli + daVedere;
    }
    return trovati;
}

QString descrivi(QAccessibleInterface *i)
{
    if (!i)
        return QStringLiteral("<none>");
    const QString nomeOggetto = i->object() ? i->object()->objectName() : QString();
    // The role is printed in hexadecimal; for example, the value 43 appears as 0x2b.
    return QStringLiteral("%1 role 0x%2 '%3'")
        .arg(nomeOggetto)
        .arg(int(i->role()), 0, 16)
        .arg(i->text(QAccessible::Name));
}

} // namespace ascolto
