/*
 * Password gate for the class register, driven by ControlloPassword. For the first choice it shows
 * two fields and calls scegli; afterwards it shows one field and calls verifica. An accepted
 * result clears the fields and accepts the dialog. Any other result shows the controller's
 * sentence for that result. While the controller reports seconds to wait, a one-second timer keeps
 * that sentence current until the teacher may try again.
 */
#include "registro/dlgpassword.h"

#include "registro/dialoghi.h"
#include "widgets/accessibilita.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DlgPassword::DlgPassword(ControlloPassword &controllo, QWidget *parent)
    : QDialog(parent)
    , m_controllo(controllo)
    , m_primaScelta(controllo.primaScelta())
{
    setObjectName(QStringLiteral("DlgPassword"));
    setWindowTitle(QStringLiteral("Registro di classe"));
    auto *colonna = new QVBoxLayout(this);
    auto *spiegazione = new QLabel(m_primaScelta ? QStringLiteral("Il registro si apre con una password che sceglie "
                                                                  "l'insegnante. Scrivila due volte e tienila a mente.")
                                                 : QStringLiteral("Scrivi la password dell'insegnante."),
                                   this);
    spiegazione->setObjectName(QStringLiteral("lblSpiegazione"));
    spiegazione->setWordWrap(true);
    colonna->addWidget(spiegazione);

    auto *modulo = new QFormLayout;
    auto campo = [this](const QString &nome, const QString &accessibile) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(nome);
        edit->setEchoMode(QLineEdit::Password);
        edit->setAccessibleName(accessibile);
        return edit;
    };
    m_password = campo(QStringLiteral("txtPassword"),
                       m_primaScelta ? QStringLiteral("Nuova password") : QStringLiteral("Password"));
    // The form label is the accessible name plus a colon, so the screen and the screen reader use
    // the same words.
    modulo->addRow(m_password->accessibleName() + QLatin1Char(':'), m_password);
    if (m_primaScelta) {
        m_ripetuta = campo(QStringLiteral("txtRipetuta"), QStringLiteral("Ripeti la password"));
        modulo->addRow(m_ripetuta->accessibleName() + QLatin1Char(':'), m_ripetuta);
    }
    colonna->addLayout(modulo);

    m_messaggio = rigaMessaggio(this);
    colonna->addWidget(m_messaggio);
    m_annunciatore = new Annunciatore(this);

    m_pulsanti = pulsantiConferma(this, QStringLiteral("Apri"), QStringLiteral("Apri il registro"));
    connect(m_pulsanti, &QDialogButtonBox::accepted, this, &DlgPassword::conferma);
    colonna->addWidget(m_pulsanti);

    // Only the countdown in the message moves; a try is judged on the clock, not on this timer.
    m_timerAttesa = new QTimer(this);
    m_timerAttesa->setObjectName(QStringLiteral("timerAttesa"));
    m_timerAttesa->setInterval(1000);
    connect(m_timerAttesa, &QTimer::timeout, this, &DlgPassword::aggiornaAttesa);

    m_password->setFocus();
}

QString DlgPassword::messaggio() const
{
    return m_messaggio->text();
}

void DlgPassword::mostra(const QString &testo)
{
    m_messaggio->setText(testo);
    m_annunciatore->annuncia(testo, this);
}

void DlgPassword::conferma()
{
    using Esito = ControlloPassword::Esito;
    // m_ripetuta is read only when m_primaScelta is true, the same condition under which the
    // constructor created it; otherwise it stays null.
    const Esito esito = m_primaScelta ? m_controllo.scegli(m_password->text(), m_ripetuta->text())
                                      : m_controllo.verifica(m_password->text());
    if (esito == Esito::Accettata) {
        m_password->clear();
        if (m_ripetuta)
            m_ripetuta->clear();
        accept();
        return;
    }
    mostra(m_controllo.messaggio(esito));
    m_password->clear();
    if (m_ripetuta)
        m_ripetuta->clear();
    m_password->setFocus();
    // Calling start on a running timer restarts its interval, so the countdown ticks from this
    // latest refusal.
    if (m_controllo.secondiDiAttesa() > 0)
        m_timerAttesa->start();
}

void DlgPassword::aggiornaAttesa()
{
    if (m_controllo.secondiDiAttesa() > 0) {
        // This uses setText rather than mostra, so the countdown refreshes every second without
        // the screen reader announcing each tick.
        m_messaggio->setText(m_controllo.messaggio(ControlloPassword::Esito::Sbagliata));
        return;
    }
    // Once the wait reaches zero, the timer stops and the ready sentence is both shown and
    // announced.
    m_timerAttesa->stop();
    mostra(QStringLiteral("Puoi riprovare."));
}
