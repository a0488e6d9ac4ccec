// The teacher's way from the PC's register into the lab's register on the
// school's server: the login asked for, refused in one sentence, and its
// password kept only when asked, and only in the desktop keyring.

#include "register/esercitazioni.h"
#include "shell/modale.h"

#include "platform/registrolaboratorio.h"
#include "platform/registrosqlite.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/portachiaviinmemoria.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "platform/testdoubles/scriptedrandom.h"
#include "registro/dlgaccessoserver.h"
#include "registro/frmregistro.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// As the register view names the server, and the keyring names the password after it.
const QString server = QStringLiteral("127.0.0.1, porta 1, database registro");
const QString giusta = QStringLiteral("giusta; DROP ROLE x; --");

// A lab PC whose server is nowhere (nothing listens on port 1), and a
// server register that opens for the right password only.
struct Laboratorio
{
    QTemporaryDir cartella;
    std::unique_ptr<RegistroLaboratorio> registro;
    ManualClock clock{36000.0};
    ScriptedRandom random{{0.0}};
    RecordingPrinterProvider printers;
    RecordingMessages messages;
    PortachiaviInMemoria portachiavi;
    Services services{clock, random, printers, messages};
    QStringList accessi; // "user password", each try the server saw

    Laboratorio()
    {
        ConfigurazioneLaboratorio c;
        c.host = QStringLiteral("127.0.0.1");
        c.porta = 1;
        c.tls = ModoTls::Preferito;
        c.classe = QStringLiteral("4B");
        c.ruoloAlunni = QStringLiteral("lab");
        LetturaLaboratorio lettura;
        lettura.configurazione = c;
        const QString percorso = cartella.filePath(QStringLiteral("registro.sqlite"));
        registro = std::make_unique<RegistroLaboratorio>(std::make_unique<RegistroSqlite>(percorso), lettura,
                                                         percorso + QStringLiteral(".da-inviare"));
        services.registro = registro.get();
        services.portachiavi = &portachiavi;
        services.registroServer = [this](const QString &utente, const QString &password) {
            accessi.append(utente + QLatin1Char(' ') + password);
            // A refused login leaves a register that cannot be used, with its sentence.
            const QString percorso = password == giusta ? cartella.filePath(QStringLiteral("server.sqlite"))
                                                        : QStringLiteral("/dev/null/server.sqlite");
            return std::unique_ptr<Registro>(std::make_unique<RegistroSqlite>(percorso));
        };
    }
};

// Types a login into the dialog and presses Entra.
void entra(QWidget *w, const QString &utente, const QString &password, bool ricorda)
{
    auto *campoUtente = w->findChild<QLineEdit *>(QStringLiteral("txtUtente"));
    campoUtente->clear();
    QTest::keyClicks(campoUtente, utente);
    QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtPassword")), password);
    w->findChild<QCheckBox *>(QStringLiteral("chkRicorda"))->setChecked(ricorda);
    QTest::mouseClick(w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class TestAccessoServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theTeacherLogsIn_data()
    {
        QTest::addColumn<bool>("ricorda");
        QTest::newRow("password remembered") << true;
        QTest::newRow("password not remembered") << false;
    }

    void theTeacherLogsIn()
    {
        QFETCH(bool, ricorda);
        Laboratorio lab;
        FrmRegistro finestra(*lab.registro, lab.services, [] { return giorno(2026, 3, 3); });
        QVERIFY(finestra.pulsanteServer());
        QString rifiuto, messaggioAtteso;
        bool aperto = true;
        const ScreenSeen visto =
            whileModal([&] { QTest::mouseClick(finestra.pulsanteServer(), Qt::LeftButton); },
                       [&](QWidget *w) {
                           entra(w, QStringLiteral(" maestra_rossi "), QStringLiteral("sbagliata"), ricorda);
                           // Refused: the sentence, and the question stays.
                           rifiuto = w->findChild<QLabel *>(QStringLiteral("lblMessaggio"))->text();
                           aperto = w->isVisible();
                           entra(w, QStringLiteral("maestra_rossi"), giusta, ricorda);
                       });
        QVERIFY(visto.opened);
        QCOMPARE(visto.className, QStringLiteral("DlgAccessoServer"));
        QVERIFY(aperto);
        RegistroSqlite rifiutato(QStringLiteral("/dev/null/server.sqlite"));
        QCOMPARE(rifiuto, rifiutato.messaggio());
        QVERIFY(!rifiuto.isEmpty());
        QCOMPARE(lab.accessi,
                 (QStringList{QStringLiteral("maestra_rossi sbagliata"), QStringLiteral("maestra_rossi ") + giusta}));

        QVERIFY(finestra.finestraServer());
        QVERIFY(finestra.finestraServer()->isVisible());
        QCOMPARE(finestra.finestraServer()->windowTitle(), QStringLiteral("Registro del laboratorio - classe 4B"));
        QVERIFY(finestra.finestraServer()->classe());
        // The name is remembered; the password only when asked, and only in the keyring.
        QCOMPARE(lab.portachiavi.segreti.value(QStringLiteral("utente@") + server), QStringLiteral("maestra_rossi"));
        QCOMPARE(lab.portachiavi.segreti.value(QStringLiteral("maestra_rossi@") + server),
                 ricorda ? giusta : QString());
        QCOMPARE(lab.portachiavi.segreti.size(), ricorda ? 2 : 1);
        // The same window is brought forward, not opened twice.
        QTest::mouseClick(finestra.pulsanteServer(), Qt::LeftButton);
        QCOMPARE(lab.accessi.size(), 2);
        finestra.finestraServer()->close();
    }

    // Remembered: in at once. A password the server no longer takes brings
    // the question back with the server's sentence, the name filled in.
    void aRememberedPasswordOpensAtOnce()
    {
        Laboratorio lab;
        lab.portachiavi.segreti.insert(QStringLiteral("utente@") + server, QStringLiteral("maestra_rossi"));
        lab.portachiavi.segreti.insert(QStringLiteral("maestra_rossi@") + server, giusta);
        {
            FrmRegistro finestra(*lab.registro, lab.services, [] { return giorno(2026, 3, 3); });
            QTest::mouseClick(finestra.pulsanteServer(), Qt::LeftButton);
            QVERIFY(finestra.finestraServer());
            QCOMPARE(lab.accessi, QStringList{QStringLiteral("maestra_rossi ") + giusta});
            finestra.finestraServer()->close();
        }
        lab.portachiavi.segreti.insert(QStringLiteral("maestra_rossi@") + server, QStringLiteral("vecchia"));
        FrmRegistro finestra(*lab.registro, lab.services, [] { return giorno(2026, 3, 3); });
        QString nome, password, messaggio;
        bool ricorda = false;
        whileModal([&] { QTest::mouseClick(finestra.pulsanteServer(), Qt::LeftButton); },
                   [&](QWidget *w) {
                       nome = w->findChild<QLineEdit *>(QStringLiteral("txtUtente"))->text();
                       password = w->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->text();
                       ricorda = w->findChild<QCheckBox *>(QStringLiteral("chkRicorda"))->isChecked();
                       messaggio = w->findChild<QLabel *>(QStringLiteral("lblMessaggio"))->text();
                       static_cast<QDialog *>(w)->reject();
                   });
        QCOMPARE(nome, QStringLiteral("maestra_rossi"));
        QVERIFY(password.isEmpty());
        QVERIFY(ricorda);
        QVERIFY(!messaggio.isEmpty());
        QVERIFY(!finestra.finestraServer());
    }

    // No keyring on this desktop: the teacher types the login each time, and it still opens.
    void withoutAKeyringItAsksEachTime()
    {
        Laboratorio lab;
        lab.portachiavi.raggiungibile = false;
        FrmRegistro finestra(*lab.registro, lab.services, [] { return giorno(2026, 3, 3); });
        for (int volta = 0; volta < 2; ++volta) {
            const ScreenSeen visto =
                whileModal([&] { QTest::mouseClick(finestra.pulsanteServer(), Qt::LeftButton); },
                           [&](QWidget *w) { entra(w, QStringLiteral("maestra_rossi"), giusta, true); });
            QVERIFY(visto.opened);
            QVERIFY(finestra.finestraServer());
            finestra.finestraServer()->close();
            QTRY_VERIFY(!finestra.finestraServer());
        }
        QVERIFY(lab.portachiavi.segreti.isEmpty());
    }

    // A PC of no lab, or a window of the server's register, has no way to the server.
    void noLabNoButton()
    {
        Laboratorio lab;
        QTemporaryDir cartella;
        RegistroSqlite locale(cartella.filePath(QStringLiteral("registro.sqlite")));
        FrmRegistro soloQui(locale, lab.services, [] { return giorno(2026, 3, 3); });
        QVERIFY(!soloQui.pulsanteServer());
        lab.services.registroServer = nullptr;
        FrmRegistro senzaServer(*lab.registro, lab.services, [] { return giorno(2026, 3, 3); });
        QVERIFY(senzaServer.laboratorio());
        QVERIFY(!senzaServer.pulsanteServer());
    }
};

QTEST_MAIN(TestAccessoServer)
#include "test_accessoserver.moc"
