// The four printed pages, from the real screens to a real CUPS queue: the
// report after a practice of 20 operations with the pupil's name, the
// certificate of an "OTTIMO" practice, the pupils' and the teachers' worksheet.
// Each page comes back from cups-pdf as a PDF and is read with poppler: its
// texts where the screens print them, in a Courier-compatible face, one page.
// Then a queue that refuses the page, one that is stopped and one removed
// before the print: the user is told, and nothing is lost.
#include "cupsfixture.h"
#include "paginapdf.h"
#include "schermate.h"

#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "support/fixture.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QtTest>

class TestStampe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void resocontoDiVentiOperazioni();
    void attestatoOttimo();
    void schede_data();
    void schede();
    void codaCheRifiutaLaPagina();
    void codaFermaTieneLaPagina();
    void codaRimossaPrimaDellaStampa();

private:
    // The PDF of the next page the queue prints, checked as one page in
    // fixed-pitch text; the test fails when it does not come.
    void verificaPaginaDallaCoda(const QStringList &prima, const QList<PrintedText> &attesa);

    CupsFixture m_cups;
    std::unique_ptr<BancoStampa> m_banco;
};

namespace {
const QString nomeAlunno = QStringLiteral("Giulia");
const QString intestazione = QStringLiteral("Nome Giulia    Data di stampa 12/12/26 10:00");
} // namespace

void TestStampe::initTestCase()
{
    const QString motivo = CupsFixture::unavailableReason();
    if (!motivo.isEmpty()) {
        if (runningInCi())
            QFAIL(qPrintable(QStringLiteral("the print queue must run in CI: ") + motivo));
        QSKIP(qPrintable(motivo));
    }
    QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
}

void TestStampe::init()
{
    QVERIFY2(m_cups.restoreQueue(), qPrintable(m_cups.error()));
    m_banco = std::make_unique<BancoStampa>(20261212);
}

void TestStampe::cleanup()
{
    m_banco.reset();
}

void TestStampe::verificaPaginaDallaCoda(const QStringList &prima, const QList<PrintedText> &attesa)
{
    const QString pdf = m_cups.waitForNewPdf(prima);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups.error()));
    const PdfDocument documento = readPdf(pdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    QCOMPARE(documento.pages.size(), 1);
    const QString esito = compareFixedPitchPage(documento.pages.first(), attesa, originePagina(false));
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QVERIFY2(!documento.fonts.isEmpty() && notFixedPitch(documento.fonts).isEmpty(),
             qPrintable(QStringLiteral("fonts: ") + documento.fonts.join(QStringLiteral(", "))));
}

void TestStampe::resocontoDiVentiOperazioni()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(2, 1);
    QVERIFY(resoconto);
    QVERIFY(scriviNome(resoconto, nomeAlunno));
    QCOMPARE(m_banco->f.sessione.nomeAlunno, nomeAlunno);
    const QStringList prima = m_cups.pdfFiles();

    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    QCOMPARE(m_banco->f.messages.texts, QStringList());
    QCOMPARE(m_banco->richiestePdf, QStringList());
    verificaPaginaDallaCoda(prima, paginaResoconto(m_banco->f.sessione, intestazione));
}

void TestStampe::attestatoOttimo()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(2, 1);
    QVERIFY(resoconto);
    QVERIFY(scriviNome(resoconto, nomeAlunno));
    QVERIFY(premi(resoconto, QStringLiteral("Option1_3")));
    FrmAttestato *attestato = resoconto->attestato();
    QVERIFY(attestato);
    QTRY_VERIFY(!attestato->immagineAttestato().isNull());
    QCOMPARE(m_banco->f.sessione.giudizio, QStringLiteral("OTTIMO"));
    const QSize pixel = attestato->findChild<QWidget *>(QStringLiteral("Picture1"))->size();
    const QStringList prima = m_cups.pdfFiles();

    QVERIFY(premi(attestato, QStringLiteral("Option5_0")));

    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const QString pdf = m_cups.waitForNewPdf(prima);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups.error()));
    const PdfDocument documento = readPdf(pdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    QCOMPARE(documento.pages.size(), 1);
    // The certificate drawn for the paper: its lines as words, in the
    // rectangle at (1000, 100) twips the picture takes at 96 pixels to the inch...
    const QRectF area = rettangoloAttestato(originePagina(false), pixel);
    const QString esito = compareCertificatePage(documento.pages.first(), righeAttestato(attestato), area,
                                                 attestato->righeDisegnate().first().larghezza * 0.75);
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    // ...over its background, and nothing else on the page.
    QString errore;
    const QImage pagina = renderFirstPage(pdf, 96, &errore);
    QVERIFY2(!pagina.isNull(), qPrintable(errore));
    const QString attorno = paginaAttorno(pagina, area, QColor(192, 255, 255));
    QVERIFY2(attorno.isEmpty(), qPrintable(attorno));
}

void TestStampe::schede_data()
{
    QTest::addColumn<int>("obiettivo");
    QTest::addColumn<int>("livello");
    QTest::addColumn<bool>("docenti");
    QTest::addColumn<QString>("testoObiettivo");
    QTest::addColumn<double>("punti");
    QTest::newRow("pupils' sheet, number or sign, 1 to 99")
        << 5 << 3 << false << "MOLTIPLICAZIONI.2   -   CALCOLO CASUALE DEL NUMERO O DEL SEGNO" << 12.0;
    QTest::newRow("teachers' sheet, result, 60 to 99")
        << 0 << 2 << true << "MOLTIPLICAZIONI.1   -   CALCOLO DEL RISULTATO" << 10.0;
}

void TestStampe::schede()
{
    QFETCH(int, obiettivo);
    QFETCH(int, livello);
    QFETCH(bool, docenti);
    QFETCH(QString, testoObiettivo);
    QFETCH(double, punti);
    FrmStampaSchede *schede = m_banco->apriSchede(obiettivo, livello, docenti);
    QVERIFY(schede);
    const QStringList righe = righeMostrate(schede);
    QCOMPARE(righe.size(), 60);
    QVERIFY2(!righe.contains(QString()), "the sheet on screen has empty lines");
    const QStringList prima = m_cups.pdfFiles();

    QVERIFY(clicca(schede, docenti ? QStringLiteral("CmdStampaDocenti") : QStringLiteral("CmdStampaAlunni")));

    QCOMPARE(m_banco->f.messages.texts, QStringList());
    verificaPaginaDallaCoda(prima, paginaScheda(testoObiettivo, righe, punti));
}

void TestStampe::codaCheRifiutaLaPagina()
{
    FrmStampaSchede *schede = m_banco->apriSchede(4, 0, false);
    QVERIFY(schede);
    const QStringList righe = righeMostrate(schede);
    const QStringList prima = m_cups.pdfFiles();
    QVERIFY2(m_cups.cups(QStringLiteral("cupsreject"), {m_cups.queue()}), qPrintable(m_cups.error()));

    QVERIFY(clicca(schede, QStringLiteral("CmdStampaAlunni")));

    QCOMPARE(m_banco->f.messages.texts.size(), 1);
    const QString messaggio = m_banco->f.messages.texts.first();
    QVERIFY2(messaggio.contains(QStringLiteral("stampa"), Qt::CaseInsensitive) && messaggio.contains(m_cups.queue()),
             qPrintable(messaggio));
    QCOMPARE(m_cups.pendingJobs(), 0);
    QCOMPARE(m_cups.pdfFiles(), prima);

    // The teacher puts the printer right and prints again: the same sheet.
    QVERIFY2(m_cups.cups(QStringLiteral("cupsaccept"), {m_cups.queue()}), qPrintable(m_cups.error()));
    QVERIFY(clicca(schede, QStringLiteral("CmdStampaAlunni")));
    QCOMPARE(m_banco->f.messages.texts.size(), 1);
    QCOMPARE(righeMostrate(schede), righe);
    verificaPaginaDallaCoda(prima,
                            paginaScheda(QStringLiteral("MOLTIPLICAZIONI.2   -   CALCOLO DEL SEGNO"), righe, 12));
}

void TestStampe::codaFermaTieneLaPagina()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(2, 1);
    QVERIFY(resoconto);
    QVERIFY(scriviNome(resoconto, nomeAlunno));
    const QStringList prima = m_cups.pdfFiles();
    QVERIFY2(m_cups.cups(QStringLiteral("cupsdisable"), {m_cups.queue()}), qPrintable(m_cups.error()));

    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    // The queue took the page and keeps it until the printer starts again.
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    QCOMPARE(m_cups.pendingJobs(), 1);
    QTest::qWait(1000);
    QCOMPARE(m_cups.pdfFiles(), prima);
    QVERIFY2(m_cups.cups(QStringLiteral("cupsenable"), {m_cups.queue()}), qPrintable(m_cups.error()));
    verificaPaginaDallaCoda(prima, paginaResoconto(m_banco->f.sessione, intestazione));
}

void TestStampe::codaRimossaPrimaDellaStampa()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(2, 1);
    QVERIFY(resoconto);
    QVERIFY(scriviNome(resoconto, nomeAlunno));
    QVERIFY2(m_cups.cups(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_cups.queue()}),
             qPrintable(m_cups.error()));
    QTemporaryDir cartella;
    m_banco->rispostaPdf = cartella.filePath(QStringLiteral("resoconto.pdf"));

    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    // No printer any more: the page goes to the file the user picks.
    QCOMPARE(m_banco->richiestePdf, QStringList{QStringLiteral("Esercizi eseguiti.pdf")});
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const PdfDocument documento = readPdf(m_banco->rispostaPdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    QCOMPARE(documento.pages.size(), 1);
    const QString esito = compareFixedPitchPage(
        documento.pages.first(), paginaResoconto(m_banco->f.sessione, intestazione), originePagina(true));
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
}

QTEST_MAIN(TestStampe)
#include "test_stampe.moc"
