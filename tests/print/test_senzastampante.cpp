// A machine without a printer: the screens offer to save the page as a PDF
// file, and the file holds the page as the printer would have had it. A
// cancelled save dialog is the user's choice and shows no message; a file that
// cannot be written is a failure and says so. Either way the screen goes on.
#include "cupsfixture.h"
#include "paginapdf.h"
#include "schermate.h"

#include "platform/printer.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "support/fixture.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QPrinterInfo>
#include <QStandardPaths>
#include <QtTest>

// m_nessunServer provides a socket path that never exists, and m_documenti receives the saved PDFs
// across all tests. m_banco is rebuilt for every test.
class TestSenzaStampante : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void resocontoSalvatoComePdf();
    void attestatoSalvatoComePdf();
    void schedaSalvataComePdf();
    void salvataggioAnnullato();
    void salvataggioNonRiuscito();

private:
    PdfDocument leggiUnaPagina(const QString &pdf);

    QTemporaryDir m_nessunServer;
    QTemporaryDir m_documenti;
    std::unique_ptr<BancoStampa> m_banco;
};

void TestSenzaStampante::initTestCase()
{
    // Only the three poppler tools these tests call are required. In CI a missing tool fails the
    // run; elsewhere the tests are skipped.
    for (const char *strumento : {"pdftotext", "pdffonts", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(strumento)).isEmpty()) {
            const QString motivo = QStringLiteral("%1 is missing (package poppler-utils)").arg(strumento);
            if (runningInCi())
                QFAIL(qPrintable(motivo));
            QSKIP(qPrintable(motivo));
        }
    }
    // A print server that is not there: no printer at all, whatever the
    // machine has. The CUPS client reads this before its first use.
    qputenv("CUPS_SERVER", QFile::encodeName(m_nessunServer.filePath(QStringLiteral("nessuno.sock"))));
    // The CUPS client takes these variables as the default destination, so they are cleared to
    // leave no default.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // The check runs before any screen is opened, so every test starts on a machine that shows no
    // printer and no default.
    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(),
             qPrintable(QPrinterInfo::availablePrinterNames().join(QStringLiteral(", "))));
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
}

void TestSenzaStampante::init()
{
    // Every test gets a fresh bench with the same seed.
    m_banco = std::make_unique<BancoStampa>(1212);
    m_banco->rispostaPdf = m_documenti.filePath(QStringLiteral("pagina.pdf"));
    // m_documenti lasts across tests, so a file left by an earlier test would otherwise pass for
    // this one's output.
    QFile::remove(m_banco->rispostaPdf);
}

void TestSenzaStampante::cleanup()
{
    // Dropping the bench closes and deletes the screens before the next test builds its own.
    m_banco.reset();
}

PdfDocument TestSenzaStampante::leggiUnaPagina(const QString &pdf)
{
    PdfDocument documento = readPdf(pdf);
    // A tool error is kept as it is; otherwise a page count other than one becomes the error.
    if (documento.error.isEmpty() && documento.pages.size() != 1)
        documento.error = QStringLiteral("%1 has %2 pages, not one").arg(pdf).arg(documento.pages.size());
    return documento;
}

void TestSenzaStampante::resocontoSalvatoComePdf()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(0, 0);
    QVERIFY(resoconto);
    // The name has to be given before printing, because the expected header reads "Nome Luca".
    QVERIFY(scriviNome(resoconto, QStringLiteral("Luca")));

    // Pressing Option1_2 prints the report. With no printer, this goes through the save dialog.
    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    QCOMPARE(m_banco->richiestePdf, QStringList{QStringLiteral("Esercizi eseguiti.pdf")});
    // A completed save shows no message.
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const PdfDocument documento = leggiUnaPagina(m_banco->rispostaPdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    const QString esito = compareFixedPitchPage(
        documento.pages.first(),
        paginaResoconto(m_banco->f.sessione, QStringLiteral("Nome Luca    Data di stampa 12/12/26 10:00")),
        originePagina(true));
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QVERIFY2(notFixedPitch(documento.fonts).isEmpty(), qPrintable(documento.fonts.join(QStringLiteral(", "))));
}

void TestSenzaStampante::attestatoSalvatoComePdf()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(0, 0);
    QVERIFY(resoconto);
    QVERIFY(premi(resoconto, QStringLiteral("Option1_3")));
    FrmAttestato *attestato = resoconto->attestato();
    QVERIFY(attestato);
    // The certificate's picture is built after the screen opens, so the test waits until it
    // exists.
    QTRY_VERIFY(!attestato->immagineAttestato().isNull());
    // Picture1's size in pixels fixes where the certificate must lie on the page.
    const QSize pixel = attestato->findChild<QWidget *>(QStringLiteral("Picture1"))->size();

    QVERIFY(premi(attestato, QStringLiteral("Option5_0")));

    QCOMPARE(m_banco->richiestePdf, QStringList{QStringLiteral("Attestato.pdf")});
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const PdfDocument documento = leggiUnaPagina(m_banco->rispostaPdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    const QRectF area = rettangoloAttestato(originePagina(true), pixel);
    const QString esito = compareCertificatePage(documento.pages.first(), righeAttestato(attestato), area,
                                                 attestato->righeDisegnate().first().larghezza * 0.75);
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QString errore;
    // The page is rendered at 96 dpi because paginaAttorno converts points to pixels at that
    // resolution.
    const QImage pagina = renderFirstPage(m_banco->rispostaPdf, 96, &errore);
    QVERIFY2(!pagina.isNull(), qPrintable(errore));
    // The certificate's corners must show this background colour, and nothing outside it may be
    // inked.
    const QString attorno = paginaAttorno(pagina, area, QColor(192, 255, 255));
    QVERIFY2(attorno.isEmpty(), qPrintable(attorno));
}

void TestSenzaStampante::schedaSalvataComePdf()
{
    FrmStampaSchede *schede = m_banco->apriSchede();
    QVERIFY(premi(schede, QStringLiteral("Option1_1")));
    QVERIFY(premi(schede, QStringLiteral("Option2_0")));
    QVERIFY(clicca(schede, QStringLiteral("CmdSchedaAlunni")));
    const QStringList righe = righeMostrate(schede);
    // Every one of the 60 labels exists and has text. A missing or empty label would add an empty
    // string to the list.
    QVERIFY(!righe.contains(QString()));

    QVERIFY(clicca(schede, QStringLiteral("CmdStampaAlunni")));

    QCOMPARE(m_banco->richiestePdf, QStringList{QStringLiteral("Scheda alunni.pdf")});
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const PdfDocument documento = leggiUnaPagina(m_banco->rispostaPdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    const QString esito = compareFixedPitchPage(
        documento.pages.first(),
        paginaScheda(QStringLiteral("MOLTIPLICAZIONI.1   -   CALCOLO DI UN TERMINE"), righe, 12), originePagina(true));
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QVERIFY2(notFixedPitch(documento.fonts).isEmpty(), qPrintable(documento.fonts.join(QStringLiteral(", "))));
}

void TestSenzaStampante::salvataggioAnnullato()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(0, 0);
    QVERIFY(resoconto);
    QVERIFY(scriviNome(resoconto, QStringLiteral("Anna")));
    // An empty answer cancels the save dialog.
    m_banco->rispostaPdf.clear();

    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    // The dialog was asked once. Cancelling leaves no message, no file, and the screen still open.
    QCOMPARE(m_banco->richiestePdf.size(), 1);
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    QVERIFY(QDir(m_documenti.path()).isEmpty());
    QVERIFY(resoconto->isVisible());

    // Nothing is lost: the same report prints once the dialog is answered.
    m_banco->rispostaPdf = m_documenti.filePath(QStringLiteral("seconda.pdf"));
    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));
    QCOMPARE(m_banco->richiestePdf.size(), 2);
    QCOMPARE(m_banco->f.messages.texts, QStringList());
    const PdfDocument documento = leggiUnaPagina(m_banco->rispostaPdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    const QString esito = compareFixedPitchPage(
        documento.pages.first(),
        paginaResoconto(m_banco->f.sessione, QStringLiteral("Nome Anna    Data di stampa 12/12/26 10:00")),
        originePagina(true));
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
}

void TestSenzaStampante::salvataggioNonRiuscito()
{
    FrmStampaEsercizio *resoconto = m_banco->apriResoconto(0, 0);
    QVERIFY(resoconto);
    // The folder in this path does not exist, so the file cannot be written.
    m_banco->rispostaPdf = m_documenti.filePath(QStringLiteral("cartella che non c'è/pagina.pdf"));

    QVERIFY(premi(resoconto, QStringLiteral("Option1_2")));

    QCOMPARE(m_banco->richiestePdf.size(), 1);
    QCOMPARE(m_banco->f.messages.texts.size(), 1);
    const QString messaggio = m_banco->f.messages.texts.first();
    // The message must name the path in the platform's native separators.
    QVERIFY2(messaggio.startsWith(QStringLiteral("La stampa non è riuscita: non riesco a scrivere il file "))
                 && messaggio.contains(QDir::toNativeSeparators(m_banco->rispostaPdf)),
             qPrintable(messaggio));
    // The failed save leaves no file, and the report screen stays open.
    QVERIFY(!QFileInfo::exists(m_banco->rispostaPdf));
    QVERIFY(resoconto->isVisible());
}

QTEST_MAIN(TestSenzaStampante)
#include "test_senzastampante.moc"
