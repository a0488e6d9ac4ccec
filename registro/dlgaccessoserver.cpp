/*
 * Login dialog for the lab register on the server. It prefills the remembered user name and ticks
 * the remember box when a password is already remembered for that user. On OK it hands both fields
 * and the box to AccessoServer::accedi. On success it clears the password, keeps the returned
 * Registro in m_registro and accepts; on failure it shows and announces the reason and stays open.
 * The caller takes the register with prendiRegistro after exec returns Accepted.
 */
#include "registro/dlgaccessoserver.h"

#include "platform/registro.h"
#include "registro/accessoserver.h"
#include "registro/dialoghi.h"
#include "widgets/accessibilita.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DlgAccessoServer::DlgAccessoServer(AccessoServer &accesso, const QString &descrizione, const QString &errore,
                                   QWidget *parent)
    : QDialog(parent)
    , m_accesso(accesso)
{
    setObjectName(QStringLiteral("DlgAccessoServer"));
    setWindowTitle(QStringLiteral("Registro del laboratorio"));
    auto *colonna = new QVBoxLayout(this);
    auto *spiegazione = new QLabel(QStringLiteral("%1 Entra con il nome utente e la password che il tecnico della "
                                                  "scuola ti ha dato per il server.")
                                       .arg(descrizione),
                                   this);
    spiegazione->setObjectName(QStringLiteral("lblSpiegazione"));
    spiegazione->setWordWrap(true);
    colonna->addWidget(spiegazione);

    auto *modulo = new QFormLayout;
    m_utente = new QLineEdit(accesso.utenteRicordato(), this);
    m_utente->setObjectName(QStringLiteral("txtUtente"));
    m_utente->setAccessibleName(QStringLiteral("Nome utente sul server"));
    modulo->addRow(QStringLiteral("&Nome utente sul server:"), m_utente);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(QStringLiteral("Password sul server"));
    modulo->addRow(QStringLiteral("&Password:"), m_password);
    colonna->addLayout(modulo);

    m_ricorda =
        new QCheckBox(QStringLiteral("&Ricorda la password su questo computer (nel portachiavi del desktop)"), this);
    m_ricorda->setObjectName(QStringLiteral("chkRicorda"));
    m_ricorda->setAccessibleName(QStringLiteral("Ricorda la password su questo computer"));
    // The box starts ticked only when a password is already stored for the prefilled user.
    m_ricorda->setChecked(accesso.passwordRicordata(m_utente->text()).has_value());
    colonna->addWidget(m_ricorda);

    m_messaggio = rigaMessaggio(this);
    colonna->addWidget(m_messaggio);
    m_annunciatore = new Annunciatore(this);

    auto *pulsanti =
        pulsantiConferma(this, QStringLiteral("Entra"), QStringLiteral("Entra nel registro del laboratorio"));
    // OK goes to conferma rather than accept, so the dialog closes only once the server has let
    // the teacher in.
    connect(pulsanti, &QDialogButtonBox::accepted, this, &DlgAccessoServer::conferma);
    colonna->addWidget(pulsanti);

    // When the user name is remembered, only the password is left to type.
    if (m_utente->text().isEmpty())
        m_utente->setFocus();
    else
        m_password->setFocus();
    // A reason passed in from an earlier try is shown and announced as soon as the dialog opens.
    if (!errore.isEmpty())
        mostra(errore);
}

QString DlgAccessoServer::messaggio() const
{
    return m_messaggio->text();
}

std::unique_ptr<Registro> DlgAccessoServer::prendiRegistro()
{
    // Ownership moves out, so a second call returns null.
    return std::move(m_registro);
}

void DlgAccessoServer::mostra(const QString &testo)
{
    m_messaggio->setText(testo);
    m_annunciatore->annuncia(testo, this);
}

void DlgAccessoServer::conferma()
{
    QString errore;
    // A server far away takes up to its connection timeout to say so.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_registro = m_accesso.accedi(m_utente->text(), m_password->text(), m_ricorda->isChecked(), errore);
    QGuiApplication::restoreOverrideCursor();
    // The password is cleared on both paths, so it never stays in the field.
    if (m_registro) {
        m_password->clear();
        accept();
        return;
    }
    mostra(errore);
    // Focus goes back to the user name when it is blank, otherwise to the password to retype.
    m_password->clear();
    (m_utente->text().trimmed().isEmpty() ? m_utente : m_password)->setFocus();
}
