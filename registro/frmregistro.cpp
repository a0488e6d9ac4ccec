/*
 * Main window of the class register. The constructor builds one of two layouts. The first is the
 * tabbed views (class, facts grid, pupil) with their command buttons. The second, used when the
 * register cannot be used, is a single focusable sentence with the count of practices waiting.
 * Both layouts start with the lab row when the register belongs to a lab. Each command asks its
 * questions through the replaceable Domande and calls the Registro, and the privacy tasks report a
 * failed result through riuscito and then reload all three views. The lab button logs in to the
 * server and opens a second FrmRegistro that owns its remote register.
 */
#include "registro/frmregistro.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/registro.h"
#include "platform/salvataggio.h"
#include "platform/services.h"
#include "platform/windows.h"
#include "registro/accessoserver.h"
#include "registro/csv.h"
#include "registro/dlgaccessoserver.h"
#include "registro/grigliafatti.h"
#include "registro/modelloclasse.h"
#include "registro/modellofatti.h"
#include "registro/paginaalunno.h"
#include "registro/paginaclasse.h"
#include "registro/rigalaboratorio.h"
#include "registro/stampariepilogo.h"
#include "widgets/tastiera.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

FrmRegistro::FrmRegistro(Registro &registro, Services &services, std::function<QDateTime()> adesso, QWidget *parent)
    : QMainWindow(parent)
    , m_registro(registro)
    , m_services(services)
    , m_adesso(std::move(adesso))
{
    setObjectName(QStringLiteral("FrmRegistro"));
    setWindowTitle(QStringLiteral("Registro di classe"));
    // Closing deletes the window. The QPointer held by the window that opened it then goes null,
    // so the next click opens a fresh lab window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Its buttons print and delete: a held Enter must act once.
    tastiera::installa();
    // Only one of the two layouts is built; in the fault layout, m_classe and the other views stay
    // null.
    if (m_registro.utilizzabile())
        costruisciViste();
    else
        costruisciGuasto();
}

FrmRegistro::FrmRegistro(std::unique_ptr<Registro> registro, Services &services, std::function<QDateTime()> adesso,
                         QWidget *parent)
    : FrmRegistro(*registro, services, std::move(adesso), parent)
{
    m_proprio = std::move(registro);
}

void FrmRegistro::apri()
{
    showMaximizedOnScreen(this);
}

QString FrmRegistro::guasto() const
{
    return m_guasto ? m_guasto->text() : QString();
}

void FrmRegistro::aggiungiLaboratorio(QWidget *sfondo, QVBoxLayout *colonna)
{
    // A register without a lab state gets no lab row, and m_laboratorio stays null.
    if (!m_registro.laboratorio())
        return;
    m_laboratorio = new RigaLaboratorio(m_registro, sfondo);
    // Without a server service or a server name, the row stands alone and no server button is
    // created.
    if (!m_services.registroServer || m_registro.laboratorio()->server.isEmpty()) {
        colonna->addWidget(m_laboratorio);
        return;
    }
    // The whole class, from every PC of the lab, is on the server.
    auto *riga = new QHBoxLayout;
    riga->addWidget(m_laboratorio, 1);
    m_pulsanteServer = new QPushButton(QStringLiteral("Registro del la&boratorio..."), sfondo);
    m_pulsanteServer->setObjectName(QStringLiteral("cmdRegistroServer"));
    m_pulsanteServer->setAutoDefault(true);
    m_pulsanteServer->setAccessibleName(QStringLiteral("Apri il registro del laboratorio sul server della scuola"));
    connect(m_pulsanteServer, &QPushButton::clicked, this, &FrmRegistro::apriRegistroServer);
    riga->addWidget(m_pulsanteServer);
    colonna->addLayout(riga);
}

void FrmRegistro::apriRegistroServer()
{
    // A lab window that is still open is only brought to the front, so this window opens at most
    // one at a time.
    if (m_finestraServer) {
        bringMaximizedToFront(m_finestraServer);
        return;
    }
    const std::optional<StatoLaboratorio> laboratorio = m_registro.laboratorio();
    if (!laboratorio || !m_services.registroServer)
        return;
    // The login helper lives only for this call; the Registro it opens is moved into the new
    // window.
    AccessoServer accesso(m_services.registroServer, m_services.portachiavi, laboratorio->server);
    // A password the teacher asked to remember opens it at once; one the
    // server no longer takes brings the question back, with its sentence.
    QString errore;
    std::unique_ptr<Registro> server;
    const QString utente = accesso.utenteRicordato();
    // With a stored password, the login is tried without asking. If the server refuses, errore
    // carries the reason into the dialog, which opens already showing it.
    if (const std::optional<QString> password = accesso.passwordRicordata(utente)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        server = accesso.accedi(utente, *password, true, errore);
        QGuiApplication::restoreOverrideCursor();
    }
    // Cancelling the dialog returns without opening a lab window.
    if (!server) {
        const QString descrizione = QStringLiteral("Registro del laboratorio: server %1, classe %2.")
                                        .arg(laboratorio->server, laboratorio->classe);
        DlgAccessoServer domanda(accesso, descrizione, errore, this);
        if (domanda.exec() != QDialog::Accepted)
            return;
        server = domanda.prendiRegistro();
    }
    // The new window has no parent: the lab register is its own top-level window, deleted on
    // close. It shares this window's services and clock and receives a copy of its questions.
    m_finestraServer = new FrmRegistro(std::move(server), m_services, m_adesso);
    m_finestraServer->setWindowTitle(QStringLiteral("Registro del laboratorio - classe %1").arg(laboratorio->classe));
    m_finestraServer->setDomande(m_domande);
    m_finestraServer->apri();
}

void FrmRegistro::costruisciGuasto()
{
    auto *sfondo = new QWidget(this);
    auto *colonna = new QVBoxLayout(sfondo);
    // The PC's register may be out of use while the lab's sending goes on.
    aggiungiLaboratorio(sfondo, colonna);
    // With attesa 1 the singular sentence is appended; with attesa 3, " 3 esercitazioni
    // aspettano..." is appended; with 0, nothing is added.
    const int attesa = m_registro.inAttesa();
    QString testo = m_registro.messaggio();
    if (attesa > 0)
        testo += attesa == 1
            ? QStringLiteral(" 1 esercitazione aspetta di essere scritta nel registro.")
            : QStringLiteral(" %1 esercitazioni aspettano di essere scritte nel registro.").arg(attesa);
    m_guasto = new QLabel(testo, sfondo);
    m_guasto->setObjectName(QStringLiteral("lblGuasto"));
    m_guasto->setWordWrap(true);
    m_guasto->setAlignment(Qt::AlignCenter);
    m_guasto->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Strong focus and selectable text let a keyboard or screen-reader user reach and read the
    // sentence, and the accessible name repeats it.
    m_guasto->setFocusPolicy(Qt::StrongFocus);
    m_guasto->setAccessibleName(testo);
    colonna->addStretch();
    colonna->addWidget(m_guasto);
    colonna->addStretch();
    setCentralWidget(sfondo);
}

void FrmRegistro::costruisciViste()
{
    auto *sfondo = new QWidget(this);
    auto *colonna = new QVBoxLayout(sfondo);
    aggiungiLaboratorio(sfondo, colonna);

    m_lavagna = new QCheckBox(QStringLiteral("&Lavagna: mostra solo le iniziali"), sfondo);
    m_lavagna->setObjectName(QStringLiteral("chkLavagna"));
    m_lavagna->setAccessibleName(QStringLiteral("Lavagna: mostra solo le iniziali"));
    colonna->addWidget(m_lavagna);

    m_schede = new QTabWidget(sfondo);
    m_schede->setObjectName(QStringLiteral("schede"));
    m_schede->setAccessibleName(QStringLiteral("Viste del registro"));
    // The three pages share the same Registro, and ricarica and setLavagna have to reach each of
    // them.
    m_classe = new PaginaClasse(m_registro, m_schede);
    m_fatti = new GrigliaFatti(m_registro, QStringLiteral("grigliaClasse"), m_schede);
    m_alunno = new PaginaAlunno(m_registro, m_schede);
    m_schede->addTab(m_classe, QStringLiteral("&Classe"));
    m_schede->addTab(m_fatti, QStringLiteral("&Fatti della classe"));
    m_schede->addTab(m_alunno, QStringLiteral("&Alunno"));
    colonna->addWidget(m_schede, 1);

    auto *comandi = new QHBoxLayout;
    // Each new button is chained after the previous one, starting from the tabs, so Tab follows
    // the order on screen.
    QWidget *precedente = m_schede;
    auto pulsante = [&](const QString &nome, const QString &testo, const QString &accessibile,
                        void (FrmRegistro::*azione)()) {
        auto *b = new QPushButton(testo, sfondo);
        b->setObjectName(nome);
        // Enter presses it, as Space does; outside a dialog only an auto-default button takes Enter.
        b->setAutoDefault(true);
        b->setAccessibleName(accessibile);
        connect(b, &QPushButton::clicked, this, azione);
        comandi->addWidget(b);
        setTabOrder(precedente, b);
        precedente = b;
        return b;
    };
    pulsante(QStringLiteral("cmdEsportaVista"), QStringLiteral("&Esporta la vista (CSV)..."),
             QStringLiteral("Esporta la vista in un file CSV"), &FrmRegistro::esportaVista);
    pulsante(QStringLiteral("cmdStampa"), QStringLiteral("&Stampa il riepilogo"),
             QStringLiteral("Stampa il riepilogo della classe"), &FrmRegistro::stampaRiepilogo);
    comandi->addSpacing(24);
    pulsante(QStringLiteral("cmdEsportaAlunno"), QStringLiteral("Dati dell'alunno (CSV)..."),
             QStringLiteral("Esporta i dati dell'alunno in un file CSV"), &FrmRegistro::esportaAlunno);
    pulsante(QStringLiteral("cmdCancellaAlunno"), QStringLiteral("Cancella l'alunno..."),
             QStringLiteral("Cancella tutti i dati dell'alunno"), &FrmRegistro::cancellaAlunno);
    pulsante(QStringLiteral("cmdCancellaVecchi"), QStringLiteral("Cancella i dati vecchi..."),
             QStringLiteral("Cancella i dati più vecchi di una data"), &FrmRegistro::cancellaVecchi);
    pulsante(QStringLiteral("cmdRinomina"), QStringLiteral("&Rinomina..."), QStringLiteral("Rinomina l'alunno"),
             &FrmRegistro::rinomina);
    pulsante(QStringLiteral("cmdUnisci"), QStringLiteral("&Unisci due nomi..."),
             QStringLiteral("Unisci due nomi dello stesso alunno"), &FrmRegistro::unisci);
    comandi->addStretch();
    colonna->addLayout(comandi);
    setCentralWidget(sfondo);
    // The top of the tab chain becomes lab row, server button, Lavagna box, tabs. Each link is set
    // only when its widgets exist, and a server button implies a lab row.
    if (m_pulsanteServer)
        setTabOrder(m_laboratorio, m_pulsanteServer);
    if (m_laboratorio)
        setTabOrder(m_pulsanteServer ? static_cast<QWidget *>(m_pulsanteServer) : m_laboratorio, m_lavagna);
    setTabOrder(m_lavagna, m_schede);

    connect(m_lavagna, &QCheckBox::toggled, this, &FrmRegistro::setLavagna);
    // Activating a pupil in the class page opens that pupil's tab.
    connect(m_classe, &PaginaClasse::alunnoAperto, this, &FrmRegistro::apriAlunno);
    // Fills all three views once, now that they exist.
    ricarica();
}

void FrmRegistro::ricarica()
{
    // The fault layout has no views to reload.
    if (!m_classe)
        return;
    // Only the class page takes the time, and m_adesso is read again at each reload.
    m_classe->ricarica(m_adesso());
    m_fatti->ricarica();
    m_alunno->ricarica();
}

void FrmRegistro::apriAlunno(const QString &nome)
{
    // The pupil page is filled before its tab is brought forward.
    m_alunno->mostra(nome);
    m_schede->setCurrentWidget(m_alunno);
}

void FrmRegistro::setLavagna(bool lavagna)
{
    m_classe->setLavagna(lavagna);
    m_fatti->setLavagna(lavagna);
    // The Lavagna box switches all three pages together.
    m_alunno->setLavagna(lavagna);
}

QString FrmRegistro::alunnoCorrente() const
{
    // On the pupil tab, that tab's pupil is used; on any other tab, including the facts grid, the
    // class page's chosen row is used.
    return m_schede->currentWidget() == m_alunno ? m_alunno->alunno() : m_classe->alunnoScelto();
}

bool FrmRegistro::riuscito(int esito)
{
    // Fatto is the only success. The three named failures each get a fixed sentence, and every
    // other result gets the register's own message.
    switch (Esito(esito)) {
    case Esito::Fatto: return true;
    case Esito::NomeVuoto: m_services.messages.inform(this, QStringLiteral("Scrivi un nome.")); break;
    case Esito::NomeGiaPresente:
        m_services.messages.inform(this,
                                   QStringLiteral("Questo nome c'è già: per tenerli insieme usa \"Unisci due nomi\"."));
        break;
    case Esito::NonTrovato: m_services.messages.inform(this, QStringLiteral("Questo nome non è nel registro.")); break;
    default: m_services.messages.inform(this, m_registro.messaggio()); break;
    }
    return false;
}

void FrmRegistro::salvaCsv(const QString &nomeProposto, const QString &testo)
{
    // An empty path means the teacher cancelled, so nothing is written.
    const QString percorso = m_domande.fileCsv(this, nomeProposto);
    if (percorso.isEmpty())
        return;
    QString errore;
    if (!scriviCsv(percorso, testo, &errore))
        m_services.messages.inform(this, QStringLiteral("Non è stato possibile salvare il file: %1").arg(errore));
}

void FrmRegistro::esportaVista()
{
    QWidget *scheda = m_schede->currentWidget();
    // On the class tab, completaDovuti runs before the sorted model is read. For the pupil tab,
    // the proposed file name follows the Lavagna setting through nomeMostrato.
    if (scheda == m_classe) {
        m_classe->completaDovuti();
        salvaCsv(QStringLiteral("Classe.csv"), testoCsv(m_classe->ordinato()));
    } else if (scheda == m_fatti)
        salvaCsv(QStringLiteral("Fatti della classe.csv"), testoCsv(m_fatti->modello()));
    else
        salvaCsv(QStringLiteral("Fatti di %1.csv").arg(nomeMostrato(m_alunno->alunno(), m_lavagna->isChecked())),
                 testoCsv(m_alunno->griglia()->modello()));
}

void FrmRegistro::stampaRiepilogo()
{
    // The callback draws the summary from the class page's sorted model, stamped with the short
    // date-time of the services clock, and reports true.
    printPage(m_services.printers, m_services.messages, this, QStringLiteral("Registro di classe.pdf"),
              [this](Printer &printer) {
                  stampaRiepilogoClasse(printer, m_classe->ordinato(), m_services.clock.shortDateTime());
                  return true;
              });
}

void FrmRegistro::esportaAlunno()
{
    const QString nome = alunnoCorrente();
    if (nome.isEmpty()) {
        m_services.messages.inform(this, QStringLiteral("Scegli prima un alunno."));
        return;
    }
    // Only the pupil's name is set in the filter.
    FiltroRisposte filtro;
    filtro.alunno = nome;
    // The save dialog may be on the projected screen too.
    const QString percorso =
        m_domande.fileCsv(this, QStringLiteral("Dati di %1.csv").arg(nomeMostrato(nome, m_lavagna->isChecked())));
    if (percorso.isEmpty())
        return;
    QString errore;
    if (salvaFile(
            percorso, [&](QIODevice &file) { return scriviRisposteCsv(file, m_registro, filtro); }, &errore))
        return;
    // A register that cannot be read says why; the file's own reason otherwise.
    if (!m_registro.utilizzabile())
        errore = m_registro.messaggio();
    m_services.messages.inform(this, QStringLiteral("Non è stato possibile salvare il file: %1").arg(errore));
}

void FrmRegistro::cancellaAlunno()
{
    const QString nome = alunnoCorrente();
    if (nome.isEmpty()) {
        m_services.messages.inform(this, QStringLiteral("Scegli prima un alunno."));
        return;
    }
    // Nothing is deleted unless the teacher answers yes; the name in the question follows the
    // Lavagna setting.
    if (!m_domande.conferma(
            this,
            QStringLiteral("Cancellare per sempre tutte le esercitazioni di %1? Non si potranno recuperare.")
                .arg(nomeMostrato(nome, m_lavagna->isChecked()))))
        return;
    // The views are reloaded whether or not the register reports success.
    riuscito(int(m_registro.cancellaAlunno(nome)));
    ricarica();
}

void FrmRegistro::cancellaVecchi()
{
    // The proposed date is the start of the current school year, taken from m_adesso. The teacher
    // picks a day and then confirms it separately.
    const std::optional<QDate> giorno =
        m_domande.data(this, QStringLiteral("Cancella le esercitazioni fatte prima del giorno:"),
                       inizioAnnoScolastico(m_adesso().date()));
    if (!giorno)
        return;
    if (!m_domande.conferma(this,
                            QStringLiteral("Cancellare per sempre le esercitazioni fatte prima del %1?")
                                .arg(giorno->toString(QStringLiteral("dd/MM/yyyy")))))
        return;
    riuscito(int(m_registro.cancellaPrimaDi(*giorno)));
    ricarica();
}

void FrmRegistro::rinomina()
{
    const QString nome = alunnoCorrente();
    if (nome.isEmpty()) {
        m_services.messages.inform(this, QStringLiteral("Scegli prima un alunno."));
        return;
    }
    // The current name is offered as the starting text, and cancelling leaves the register
    // untouched.
    const std::optional<QString> nuovo = m_domande.testo(this, QStringLiteral("Nuovo nome di %1:").arg(nome), nome);
    if (!nuovo)
        return;
    riuscito(int(m_registro.rinomina(nome, *nuovo)));
    ricarica();
}

void FrmRegistro::unisci()
{
    const QString nome = alunnoCorrente();
    if (nome.isEmpty()) {
        m_services.messages.inform(this, QStringLiteral("Scegli prima un alunno."));
        return;
    }
    const std::optional<QString> in = m_domande.testo(
        this, QStringLiteral("Le esercitazioni di %1 passano all'alunno di nome:").arg(nome), QString());
    if (!in)
        return;
    // The typed name is normalised both for the question and for the call to unisci, so the
    // teacher confirms the exact name that will be used.
    if (!m_domande.conferma(this, QStringLiteral("Unire %1 a %2? Il nome %1 sparirà.").arg(nome, normalizzaNome(*in))))
        return;
    riuscito(int(m_registro.unisci(nome, normalizzaNome(*in))));
    ricarica();
}
