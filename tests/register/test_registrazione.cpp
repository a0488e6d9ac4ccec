// Every practice goes to the class register: the practice screen driven through
// its real buttons with the register's listener on a register in a temporary
// folder, and the register read back. A whole practice, one left early, one
// left before any answer, the name typed on the report, and a register that
// cannot be written.

#include "esercitazioni.h"
#include "model/registrazione.h"
#include "model/testi.h"
#include "platform/registrosqlite.h"
#include "results/frmstampaesercizio.h"
#include "support/practicescreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString riga22 = QStringLiteral("2 x 2 = ?");

// Answers the open number operation correctly after the given seconds.
void rispondiGiusto(PracticeScreen &p, double secondi)
{
    p.f.clock.advance(secondi);
    p.type(Trim(p.stato().rispostaAttesa));
    p.press("Option1_11");
}

// "Avanti": the next operation.
void avanti(PracticeScreen &p)
{
    p.press("Option1_12");
}

void esci(PracticeScreen &p)
{
    QPointer<FrmOperativo> vecchio = p.screen;
    p.screen->close();
    QTRY_VERIFY(!vecchio);
}

// A register in a folder of the test's own.
struct Cartella
{
    QTemporaryDir dir;
    QString percorso() const { return QDir(dir.path()).filePath(QStringLiteral("registro.sqlite")); }
};

int operazioniNelRegistro(const Registro &registro)
{
    return int(registro.risposte(FiltroRisposte{}).size());
}

// What the practice screen and its record show, to compare two runs.
QStringList statoVisibile(PracticeScreen &p)
{
    const StatoEsercitazione &s = p.stato();
    QStringList tutto;
    for (int i = 0; i <= 21; ++i)
        tutto << s.righeOperazioni[i];
    for (const QString &r : s.righeEsercizi)
        tutto << r;
    tutto << QString::number(s.operazioniEseguite) << QString::number(s.risposteEsatte)
          << QString::number(s.risposteErrate) << QString::number(s.secondiTotali)
          << QString::number(int(p.f.sessione.esercitazione.fase()));
    for (const char *nome : {"LblEsito", "lblRisEsatte", "lblRisErrate", "LblTempoParziale", "LblTempoTotale",
                             "LblOperazione", "lblCorrezione", "Label6"})
        tutto << p.text(nome);
    for (const char *pannello : {"fraTastierino", "fraTastierinoRidotto", "fraAiuto", "fraIntervento", "fraAvviso"})
        tutto << QString::number(p.usable(pannello));
    return tutto;
}

// The practice of the first test: twenty operations 2 x 2, right in 2 to 4
// seconds, the fifth wrong then the help accepted, the eighth three refusals
// and the intervention. Returns the seconds each operation should count.
QVector<double> pratica20(PracticeScreen &p)
{
    QVector<double> secondi;
    for (int operazione = 1; operazione <= 20; ++operazione) {
        if (operazione == 5) {
            p.f.clock.advance(4);
            p.type(QStringLiteral("5"));
            p.press("Option1_11");
            p.f.clock.advance(3);
            p.press("Option3_1");
            secondi << 7;
        } else if (operazione == 8) {
            for (const char *sbagliata : {"5", "6", "7"}) {
                p.f.clock.advance(1);
                p.type(QString::fromLatin1(sbagliata));
                p.press("Option1_11");
                p.press("Option3_0");
            }
            p.f.clock.advance(6);
            p.press("optOK");
            secondi << 9;
        } else {
            const double s = 2 + operazione % 3;
            rispondiGiusto(p, s);
            secondi << s;
        }
        if (operazione < 20)
            avanti(p);
    }
    return secondi;
}

} // namespace

class TestRegistrazione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void praticaCompletaRegistrataUnaVolta();
    void praticaLasciataDopoTre();
    void praticaSenzaRisposteNonTenuta();
    void operazioneApertaESenzaRegistro();
    void nomeSoloAllaPraticaAppenaFatta();
    void nomePrimaCheLaPraticaSiaScritta();
    void registroNonScrivibile();
};

void TestRegistrazione::praticaCompletaRegistrataUnaVolta()
{
    Fixture f;
    f.scegli(0, 0);
    Cartella c;
    RegistroSqlite registro(c.percorso());
    QCOMPARE(registro.stato(), StatoRegistro::Pronto);
    f.services.registro = &registro;
    const QDateTime inizio(QDate(2026, 3, 9), QTime(9, 30));
    f.clock.setDateTime(inizio);
    Registrazione registrazione(f.sessione, f.clock, &registro);
    QSignalSpy scritte(&registrazione, &Registrazione::registrata);

    PracticeScreen p(f);
    QVERIFY(p.open());
    const QString id = f.sessione.idEsercitazione;
    QVERIFY(!QUuid::fromString(id).isNull());

    const QVector<double> secondi = pratica20(p);
    QVERIFY(p.usable("fraAvviso"));
    QCOMPARE(scritte.count(), 1);
    QCOMPARE(registrazione.ultimaRegistrata(), id);

    const std::optional<EsercitazioneRegistrata> letta = registro.esercitazione(id);
    QVERIFY(letta);
    const EsercitazioneRegistrata &e = *letta;
    QVERIFY(e.finita);
    QCOMPARE(e.quando, inizio);
    QCOMPARE(e.nomeOperazione, QStringLiteral("MOLTIPLICAZIONI"));
    QCOMPARE(e.codiceOperazione, 4);
    QCOMPARE(e.obiettivo, 1);
    QCOMPARE(e.livello, 1);
    double totale = 0;
    for (double s : secondi)
        totale += s;
    QCOMPARE(e.secondiTotali, int(totale));
    QCOMPARE(double(e.secondiTotali), p.stato().secondiTotali);
    QCOMPARE(e.giudizio, QStringLiteral("OTTIMO")); // 18 right of 20
    QVERIFY(e.alunno.isEmpty());
    QCOMPARE(e.righe.size(), 20);
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(e.righe.at(i - 1), p.stato().righeOperazioni[i]);
    QCOMPARE(registro.righe(id), e.righe);

    QCOMPARE(e.risposte.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const RispostaRegistrata &r = e.risposte.at(i);
        QCOMPARE(r.termine1, 2);
        QCOMPARE(r.termine2, 2);
        QCOMPARE(r.tipo, QStringLiteral("x"));
        QCOMPARE(r.modello, 1);
        QCOMPARE(r.incognita, QStringLiteral("4"));
        QCOMPARE(r.riga, riga22);
        QCOMPARE(r.secondi, secondi.at(i));
        if (i == 4) {
            QCOMPARE(r.risposte, QStringList{QStringLiteral("5")});
            QVERIFY(!r.primaGiusta);
            QVERIFY(r.aiutoOfferto);
            QVERIFY(r.aiutoAccettato);
            QCOMPARE(r.rifiuti, 0);
            QVERIFY(!r.intervento);
            QVERIFY(r.soluzioneMostrata);
        } else if (i == 7) {
            QCOMPARE(r.risposte, (QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
            QVERIFY(!r.primaGiusta);
            QVERIFY(r.aiutoOfferto);
            QVERIFY(!r.aiutoAccettato);
            QCOMPARE(r.rifiuti, 3);
            QVERIFY(r.intervento);
            QVERIFY(r.soluzioneMostrata);
        } else {
            QCOMPARE(r.risposte, QStringList{QStringLiteral("4")});
            QVERIFY(r.primaGiusta);
            QVERIFY(!r.aiutoOfferto);
            QVERIFY(!r.aiutoAccettato);
            QCOMPARE(r.rifiuti, 0);
            QVERIFY(!r.intervento);
            QVERIFY(!r.soluzioneMostrata);
        }
    }

    // Leaving from the end notice writes nothing more; so do operations a
    // resize presents after the end.
    p.screen->showNormal();
    p.screen->resize(640, 480);
    QTRY_COMPARE(p.stato().operazioniEseguite, 21);
    rispondiGiusto(p, 2);
    esci(p);
    QCOMPARE(scritte.count(), 1);
    QCOMPARE(operazioniNelRegistro(registro), 20);
    QCOMPARE(registro.esercitazioni(QString()).size(), 1);
}

void TestRegistrazione::praticaLasciataDopoTre()
{
    Fixture f;
    f.scegli(0, 0);
    Cartella c;
    RegistroSqlite registro(c.percorso());
    f.services.registro = &registro;
    Registrazione registrazione(f.sessione, f.clock, &registro);
    QSignalSpy scritte(&registrazione, &Registrazione::registrata);

    PracticeScreen p(f);
    QVERIFY(p.open());
    const QString id = f.sessione.idEsercitazione;
    for (int i = 1; i <= 3; ++i) {
        rispondiGiusto(p, i);
        avanti(p);
    }
    // The fourth is on the screen, not answered.
    QCOMPARE(p.stato().operazioniEseguite, 4);
    QCOMPARE(scritte.count(), 0);
    p.f.clock.advance(5);
    esci(p);
    QCOMPARE(scritte.count(), 1);

    const std::optional<EsercitazioneRegistrata> e = registro.esercitazione(id);
    QVERIFY(e);
    QVERIFY(!e->finita);
    QCOMPARE(e->risposte.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(e->risposte.at(i).secondi, double(i + 1));
    QCOMPARE(e->secondiTotali, 6);
    QCOMPARE(e->righe.size(), 4);
    QCOMPARE(e->righe.at(3), QStringLiteral(" 2 x  2 = . "));
    // The certificate would say: 3 right of 4 presented.
    QCOMPARE(e->giudizio, QStringLiteral("BUONO"));

    // Coming back starts another practice, with another id.
    QVERIFY(p.open());
    QVERIFY(f.sessione.idEsercitazione != id);
    rispondiGiusto(p, 2);
    esci(p);
    QCOMPARE(scritte.count(), 2);
    QCOMPARE(registro.esercitazioni(QString()).size(), 2);
    QCOMPARE(operazioniNelRegistro(registro), 4);
}

void TestRegistrazione::praticaSenzaRisposteNonTenuta()
{
    Fixture f;
    f.scegli(0, 0);
    Cartella c;
    RegistroSqlite registro(c.percorso());
    Registrazione registrazione(f.sessione, f.clock, &registro);
    QSignalSpy scritte(&registrazione, &Registrazione::registrata);

    PracticeScreen p(f);
    QVERIFY(p.open());
    // Digits typed but never checked are no answer.
    p.type(QStringLiteral("4"));
    avanti(p); // nothing: "Avanti" is off while answering
    f.clock.advance(30);
    esci(p);
    QCOMPARE(scritte.count(), 0);
    QVERIFY(registro.esercitazioni(QString()).isEmpty());
    QCOMPARE(operazioniNelRegistro(registro), 0);
}

// A wrong answer left open counts the seconds since it was shown; with no
// register yet the practice waits in the listener and goes in when one comes.
void TestRegistrazione::operazioneApertaESenzaRegistro()
{
    Fixture f;
    f.scegli(0, 0);
    Registrazione registrazione(f.sessione, f.clock);
    QSignalSpy scritte(&registrazione, &Registrazione::registrata);

    PracticeScreen p(f);
    QVERIFY(p.open());
    rispondiGiusto(p, 3);
    avanti(p);
    f.clock.advance(2);
    p.type(QStringLiteral("9"));
    p.press("Option1_11");
    QVERIFY(p.usable("fraAiuto"));
    f.clock.advance(4);
    esci(p);
    QCOMPARE(scritte.count(), 1);
    QCOMPARE(registrazione.inAttesa(), 1);
    const EsercitazioneRegistrata e = scritte.at(0).at(0).value<EsercitazioneRegistrata>();
    QCOMPARE(e.risposte.size(), 2);
    QCOMPARE(e.risposte.at(1).risposte, QStringList{QStringLiteral("9")});
    QVERIFY(e.risposte.at(1).aiutoOfferto);
    QVERIFY(!e.risposte.at(1).soluzioneMostrata);
    QCOMPARE(e.risposte.at(1).secondi, 6.0);
    QCOMPARE(e.secondiTotali, 3);

    Cartella c;
    RegistroSqlite registro(c.percorso());
    registrazione.impostaRegistro(&registro);
    QCOMPARE(registrazione.inAttesa(), 0);
    QCOMPARE(scritte.count(), 1);
    const std::optional<EsercitazioneRegistrata> letta = registro.esercitazione(e.id);
    QVERIFY(letta);
    QCOMPARE(letta->risposte, e.risposte);
}

namespace {
// The report over the practice screen's opener: the name panel, the name typed, "AVANTI".
void nomina(Fixture &f, QWidget *opener, const QString &nome)
{
    QPointer<FrmStampaEsercizio> resoconto = new FrmStampaEsercizio(f.sessione, f.services, opener);
    resoconto->apri();
    QVERIFY(QTest::qWaitForWindowExposed(resoconto));
    resoconto->eseguiScelta(1);
    QLineEdit *testo = resoconto->findChild<QLineEdit *>(QStringLiteral("txtNome"));
    QVERIFY(testo);
    QVERIFY(testo->isVisible());
    testo->clear();
    QTest::keyClicks(testo, nome);
    QPushButton *avantiNome = resoconto->findChild<QPushButton *>(QStringLiteral("cmdAvanti"));
    QVERIFY(avantiNome);
    QTest::mouseClick(avantiNome, Qt::LeftButton);
    QVERIFY(!testo->isVisible());
    delete resoconto.data();
}
} // namespace

void TestRegistrazione::nomeSoloAllaPraticaAppenaFatta()
{
    Fixture f;
    f.scegli(0, 0);
    Cartella c;
    RegistroSqlite registro(c.percorso());
    f.services.registro = &registro;
    Registrazione registrazione(f.sessione, f.clock, &registro);

    PracticeScreen p(f);
    QVERIFY(p.open());
    pratica20(p);
    const QString prima = f.sessione.idEsercitazione;
    QVERIFY(registro.esercitazione(prima));
    nomina(f, p.screen, QStringLiteral("  mARIA "));
    QCOMPARE(registro.esercitazione(prima)->alunno, QStringLiteral("Maria"));

    // "Ricomincia": a new practice, which stays without a name.
    p.press("Option4_1");
    QVERIFY(f.sessione.idEsercitazione != prima);
    const QString seconda = f.sessione.idEsercitazione;
    rispondiGiusto(p, 2);
    avanti(p);
    rispondiGiusto(p, 2);
    esci(p);
    QVERIFY(registro.esercitazione(seconda));
    QCOMPARE(registro.esercitazione(seconda)->alunno, QString());
    QCOMPARE(registro.esercitazione(prima)->alunno, QStringLiteral("Maria"));
    QCOMPARE(registro.esercitazioni(QStringLiteral("Maria")).size(), 1);
    QCOMPARE(registro.esercitazioni(QString()).size(), 1);
    QCOMPARE(registro.alunni(), QStringList{QStringLiteral("Maria")});
}

// The report opened from the menu before the end: the name waits with the
// practice and is written with it.
void TestRegistrazione::nomePrimaCheLaPraticaSiaScritta()
{
    Fixture f;
    f.scegli(0, 0);
    Cartella c;
    RegistroSqlite registro(c.percorso());
    f.services.registro = &registro;
    Registrazione registrazione(f.sessione, f.clock, &registro);

    PracticeScreen p(f);
    QVERIFY(p.open());
    rispondiGiusto(p, 2);
    const QString id = f.sessione.idEsercitazione;
    nomina(f, p.screen, QStringLiteral("luca"));
    QVERIFY(!registro.esercitazione(id));
    avanti(p);
    rispondiGiusto(p, 2);
    esci(p);
    QVERIFY(registro.esercitazione(id));
    QCOMPARE(registro.esercitazione(id)->alunno, QStringLiteral("Luca"));

    // The next practice does not take the name.
    QVERIFY(p.open());
    rispondiGiusto(p, 2);
    esci(p);
    QCOMPARE(registro.esercitazioni(QString()).size(), 1);
    QCOMPARE(registro.esercitazioni(QStringLiteral("Luca")).size(), 1);
}

void TestRegistrazione::registroNonScrivibile()
{
    // The same practice without a register, for comparison.
    QStringList senza;
    {
        Fixture f;
        f.scegli(0, 0);
        PracticeScreen p(f);
        QVERIFY(p.open());
        pratica20(p);
        senza = statoVisibile(p);
    }

    Cartella c;
    {
        RegistroSqlite registro(c.percorso());
        QCOMPARE(registro.stato(), StatoRegistro::Pronto);
    }
    {
        ConnessioneDiretta d(c.percorso());
        QVERIFY(d.esegui(QStringLiteral("PRAGMA user_version = 99")));
    }
    QString id;
    {
        Fixture f;
        f.scegli(0, 0);
        RegistroSqlite registro(c.percorso());
        QCOMPARE(registro.stato(), StatoRegistro::VersioneNuova);
        f.services.registro = &registro;
        Registrazione registrazione(f.sessione, f.clock, &registro);
        QSignalSpy scritte(&registrazione, &Registrazione::registrata);
        PracticeScreen p(f);
        QVERIFY(p.open());
        pratica20(p);
        QCOMPARE(statoVisibile(p), senza);
        QCOMPARE(scritte.count(), 1);
        QCOMPARE(registro.inAttesa(), 1);
        id = f.sessione.idEsercitazione;
        // The report and its name panel work as ever.
        nomina(f, p.screen, QStringLiteral("anna"));
        QCOMPARE(f.sessione.nomeAlunno, QStringLiteral("anna"));
        QCOMPARE(statoVisibile(p), senza);
    }

    // A program that knows the schema writes it later.
    {
        ConnessioneDiretta d(c.percorso());
        QVERIFY(d.esegui(QStringLiteral("PRAGMA user_version = %1").arg(RegistroSqlite::versioneSchema)));
    }
    RegistroSqlite registro(c.percorso());
    QCOMPARE(registro.stato(), StatoRegistro::Pronto);
    QCOMPARE(registro.inAttesa(), 1);
    QCOMPARE(registro.riprova(), Esito::Fatto);
    QCOMPARE(registro.inAttesa(), 0);
    const std::optional<EsercitazioneRegistrata> e = registro.esercitazione(id);
    QVERIFY(e);
    QVERIFY(e->finita);
    QCOMPARE(e->risposte.size(), 20);
}

QTEST_MAIN(TestRegistrazione)
#include "test_registrazione.moc"
