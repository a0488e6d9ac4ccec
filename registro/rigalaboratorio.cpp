/*
 * Turns the register's lab state into sentences and shows them in a selectable label that reads
 * them again every second. testoLaboratorio returns nothing without a lab and only the message
 * when no server is set. Otherwise it names server, TLS and class, words the waiting count for
 * zero, one or many, and appends any message. The label's timer calls aggiorna, which changes text
 * and accessible name only when the text changes.
 */
#include "registro/rigalaboratorio.h"

#include "platform/registro.h"

#include <QTimer>

QString testoLaboratorio(const Registro &registro)
{
    const std::optional<StatoLaboratorio> stato = registro.laboratorio();
    if (!stato)
        return {};
    // The lab's file cannot be used: its sentence says why and what stays on the PC.
    if (stato->server.isEmpty())
        return stato->messaggio;
    QString testo = QStringLiteral("Registro del laboratorio: server %1, TLS %2, classe %3.")
                        .arg(stato->server, stato->tls, stato->classe);
    // For example, daInviare 3 gives " 3 esercitazioni aspettano su questo computer di andare al
    // server."
    if (stato->daInviare == 0)
        testo += QStringLiteral(" Tutte le esercitazioni di questo computer sono sul server.");
    else if (stato->daInviare == 1)
        testo += QStringLiteral(" 1 esercitazione aspetta su questo computer di andare al server.");
    else
        testo +=
            QStringLiteral(" %1 esercitazioni aspettano su questo computer di andare al server.").arg(stato->daInviare);
    if (!stato->messaggio.isEmpty())
        testo += QLatin1Char(' ') + stato->messaggio;
    return testo;
}

RigaLaboratorio::RigaLaboratorio(const Registro &registro, QWidget *parent)
    : QLabel(parent)
    , m_registro(registro)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("lblLaboratorio"));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Strong focus lets a keyboard user reach the label with Tab and select its text.
    setFocusPolicy(Qt::StrongFocus);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &RigaLaboratorio::aggiorna);
    m_timer->start();
    aggiorna();
}

void RigaLaboratorio::aggiorna()
{
    const QString testo = testoLaboratorio(m_registro);
    // While nothing changes, the once-a-second tick leaves the text and the accessible name
    // untouched.
    if (testo == text())
        return;
    setText(testo);
    setAccessibleName(testo);
}
