// The register's listener on the practice flow alone, with a stand-in register
// that records what it is given: when a practice is handed over, what it holds,
// and that a register that fails or throws changes nothing in the flow.

#include "model/registrazione.h"
#include "model/sessione.h"
#include "model/testi.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {

// Records salva and assegnaNome; answers with esito, or throws.
class RegistroFinto : public Registro
{
public:
    ::Esito esito = ::Esito::Fatto;
    bool lancia = false;
    QVector<EsercitazioneRegistrata> salvate;
    QStringList nomi;

    StatoRegistro stato() const override { return StatoRegistro::Pronto; }
    QString messaggio() const override { return {}; }
    ::Esito salva(const EsercitazioneRegistrata &e) override
    {
        salvate.append(e);
        if (lancia)
            throw std::runtime_error("guasto");
        return esito;
    }
    ::Esito riprova() override { return esito; }
    int inAttesa() const override { return 0; }
    ::Esito assegnaNome(const QString &id, const QString &nome) override
    {
        nomi << id + QLatin1Char('=') + nome;
        return esito;
    }
    ::Esito rinomina(const QString &, const QString &) override { return esito; }
    ::Esito unisci(const QString &, const QString &) override { return esito; }
    QStringList alunni() const override { return {}; }
    QVector<RigaClasse> classe(const QDateTime &) const override { return {}; }
    QVector<CellaFatto> fatti(const FiltroRisposte &, double) const override { return {}; }
    QVector<RiassuntoEsercitazione> esercitazioni(const QString &) const override { return {}; }
    std::optional<EsercitazioneRegistrata> esercitazione(const QString &) const override { return std::nullopt; }
    QStringList righe(const QString &) const override { return {}; }
    QVector<TentativoRegistrato> perRipasso(const QString &, double, const QDateTime &) const override { return {}; }
    bool perOgniRisposta(const FiltroRisposte &, const std::function<bool(const RispostaEsportata &)> &) const override
    {
        return true;
    }
    ::Esito cancellaAlunno(const QString &) override { return esito; }
    ::Esito cancellaPrimaDi(const QDate &) override { return esito; }
    bool haPassword() const override { return false; }
    ::Esito impostaPassword(const QString &) override { return esito; }
    bool verificaPassword(const QString &) const override { return false; }
};

struct Banco
{
    QTemporaryDir cartella;
    QString prima = QDir::currentPath();
    ManualClock clock{36000.0};
    ScriptedRandom random{{0.0}};
    Sessione sessione;
    Esercitazione &e = sessione.esercitazione;

    Banco()
    {
        QDir::setCurrent(cartella.path());
        avviaConfigurazione(sessione.config, QStringLiteral("MOLTIPLICAZIONI"));
        impostaObiettivo(sessione.config, 0);
        impostaLivello(sessione.config, 0);
    }
    ~Banco() { QDir::setCurrent(prima); }

    void giusta(double secondi)
    {
        clock.advance(secondi);
        for (const QChar c : Trim(sessione.stato.rispostaAttesa))
            e.cifra(c.digitValue());
        e.verifica(clock);
    }
    void sbagliata()
    {
        e.cifra(9);
        e.verifica(clock);
    }
};

// The flow's own record, to compare runs with and without a register.
QStringList impronta(const Sessione &s)
{
    QStringList r(s.stato.righeOperazioni.begin(), s.stato.righeOperazioni.end());
    r << QString::number(s.stato.operazioniEseguite) << QString::number(s.stato.risposteEsatte)
      << QString::number(s.stato.secondiTotali) << QString::number(int(s.esercitazione.fase()));
    return r;
}

void unaPratica(Banco &b)
{
    b.e.inizia();
    b.e.prossima(b.random, b.clock);
    for (int i = 1; i <= 20; ++i) {
        if (i == 3) {
            b.sbagliata();
            b.e.rifiutaAiuto();
            b.giusta(2);
        } else {
            b.giusta(1);
        }
        if (i < 20)
            b.e.prossima(b.random, b.clock);
    }
    b.e.lascia();
}

} // namespace

class TestRegistrazioneModello : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finitaUnaVolta();
    void riapertaSenzaUscireTieneIlRecord();
    void registroCheFallisceONonCe();
    void nomePrimaEDopo();
};

void TestRegistrazioneModello::finitaUnaVolta()
{
    Banco b;
    RegistroFinto r;
    Registrazione reg(b.sessione, b.clock, &r);
    unaPratica(b);
    QCOMPARE(r.salvate.size(), 1);
    const EsercitazioneRegistrata &e = r.salvate.first();
    QVERIFY(e.finita);
    QCOMPARE(e.id, b.sessione.idEsercitazione);
    QCOMPARE(e.risposte.size(), 20);
    QCOMPARE(e.risposte.at(2).risposte, (QStringList{QStringLiteral("9"), QStringLiteral("4")}));
    QCOMPARE(e.risposte.at(2).rifiuti, 1);
    QVERIFY(!e.risposte.at(2).primaGiusta);
    QVERIFY(e.risposte.at(2).aiutoOfferto);
    QVERIFY(!e.risposte.at(2).soluzioneMostrata);
    QCOMPARE(e.risposte.at(2).secondi, 2.0);
    QCOMPARE(e.secondiTotali, 21);
    QCOMPARE(e.giudizio, QStringLiteral("OTTIMO"));
    QCOMPARE(e.righe.size(), 20);
    QCOMPARE(e.quando, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
}

// The screen deleted without being closed, then opened again: inizia empties
// the record before the listener hears it, and the practice is kept all the same.
void TestRegistrazioneModello::riapertaSenzaUscireTieneIlRecord()
{
    Banco b;
    RegistroFinto r;
    Registrazione reg(b.sessione, b.clock, &r);
    b.e.inizia();
    const QString prima = b.sessione.idEsercitazione;
    for (int i = 0; i < 3; ++i) {
        b.e.prossima(b.random, b.clock);
        b.giusta(2);
    }
    b.e.inizia();
    QCOMPARE(r.salvate.size(), 1);
    const EsercitazioneRegistrata &e = r.salvate.first();
    QCOMPARE(e.id, prima);
    QVERIFY(!e.finita);
    QCOMPARE(e.risposte.size(), 3);
    QCOMPARE(e.righe.size(), 3);
    QVERIFY(!e.righe.at(2).isEmpty());
    QCOMPARE(e.secondiTotali, 6);
    QVERIFY(b.sessione.idEsercitazione != prima);
    // Nothing answered in the new one: leaving keeps nothing.
    b.e.prossima(b.random, b.clock);
    b.e.lascia();
    QCOMPARE(r.salvate.size(), 1);
}

void TestRegistrazioneModello::registroCheFallisceONonCe()
{
    QStringList senza;
    {
        Banco b;
        unaPratica(b);
        senza = impronta(b.sessione);
    }
    {
        Banco b;
        Registrazione reg(b.sessione, b.clock);
        unaPratica(b);
        QCOMPARE(impronta(b.sessione), senza);
        QCOMPARE(reg.inAttesa(), 1);
    }
    for (const ::Esito esito : {::Esito::InAttesa, ::Esito::NonDisponibile}) {
        Banco b;
        RegistroFinto r;
        r.esito = esito;
        Registrazione reg(b.sessione, b.clock, &r);
        unaPratica(b);
        QCOMPARE(impronta(b.sessione), senza);
        QCOMPARE(r.salvate.size(), 1);
    }
    {
        Banco b;
        RegistroFinto r;
        r.lancia = true;
        Registrazione reg(b.sessione, b.clock, &r);
        unaPratica(b);
        QCOMPARE(impronta(b.sessione), senza);
        QCOMPARE(r.salvate.size(), 1);
    }
}

void TestRegistrazioneModello::nomePrimaEDopo()
{
    Banco b;
    RegistroFinto r;
    Registrazione reg(b.sessione, b.clock, &r);
    b.e.inizia();
    b.e.prossima(b.random, b.clock);
    b.giusta(1);
    // What the report's "AVANTI" does before the practice is written.
    b.sessione.nomeEsercitazione = QStringLiteral("  gIULIA");
    b.e.lascia();
    QCOMPARE(r.salvate.size(), 1);
    QCOMPARE(r.salvate.first().alunno, QStringLiteral("Giulia"));

    b.e.inizia();
    QVERIFY(b.sessione.nomeEsercitazione.isEmpty());
    b.e.prossima(b.random, b.clock);
    b.giusta(1);
    b.e.lascia();
    QCOMPARE(r.salvate.size(), 2);
    QVERIFY(r.salvate.at(1).alunno.isEmpty());
}

QTEST_GUILESS_MAIN(TestRegistrazioneModello)
#include "test_registrazione_modello.moc"
