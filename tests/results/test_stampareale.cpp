// The report and the certificate through the real QPrinter: into a PDF file,
// read back with poppler's tools, and into a CUPS queue through a stand-in lp.

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "print/paginapdf.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "support/ci.h"
#include "support/praticasvolta.h"
#include "widgets/selectionbutton.h"

#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return QStringLiteral("ERRORE: ") + QString::fromLocal8Bit(processo.readAllStandardError());
    return QString::fromUtf8(processo.readAllStandardOutput());
}

QString semplificato(QString testo)
{
    return testo.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The top of the first word box of pdftotext -bbox whose line begins with word.
double altoDi(const QString &bbox, const QString &parola, int occorrenza = 0)
{
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                    .arg(QRegularExpression::escape(parola)));
    auto it = re.globalMatch(bbox);
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == occorrenza)
            return m.captured(2).toDouble();
    }
    return -1;
}

double sinistraDi(const QString &bbox, const QString &parola)
{
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(parola)));
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// What is wrong with a certificate printed into pdf: it must be one page with
// no picture, the words of the lines inside area, the title titolo points wide.
QString difettiDellAttestato(const QString &pdf, const QStringList &righe, const QRectF &area, double titolo)
{
    QString errore;
    const int immagini = countImages(pdf, &errore);
    if (immagini != 0)
        return immagini < 0 ? errore : QStringLiteral("the page carries %1 pictures").arg(immagini);
    const PdfDocument documento = readPdf(pdf);
    if (!documento.error.isEmpty())
        return documento.error;
    if (documento.pages.size() != 1)
        return QStringLiteral("%1 pages").arg(documento.pages.size());
    return compareCertificatePage(documento.pages.first(), righe, area, titolo);
}

QStringList righeDi(const FrmAttestato &schermata)
{
    QStringList righe;
    for (const DisegnoAttestato::Riga &r : schermata.righeDisegnate())
        righe << r.testo;
    return righe;
}

// The printable area's corner on a PDF page, in points.
QPointF originePdf()
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    return stampante.pageLayout().paintRect(QPageLayout::Point).topLeft();
}

struct Ambiente
{
    ManualClock clock{36000.0};
    SystemRandom random{1};
    SystemPrinterProvider printers;
    RecordingMessages messages;
    Services services{clock, random, printers, messages};
    Sessione sessione;
    QTemporaryDir cartella;

    Ambiente() { clock.setDateText(QStringLiteral("12/12/26"), QStringLiteral("10:00")); }
    QString percorso(const QString &nome) const { return cartella.filePath(nome); }
};

void premi(QWidget &schermata, const QString &nome)
{
    auto *pulsante = schermata.findChild<SelectionButton *>(nome);
    QVERIFY(pulsante);
    QTest::mousePress(pulsante, Qt::LeftButton);
}

void scriviScript(const QString &percorso, const QString &corpo)
{
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.write(corpo.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestStampaReale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void courierDelSistema();
    void resocontoInPdf();
    void attestatoInPdf();
    void attestatoDiUnoSchermoGrandeInPdf();
    void fileNonScrivibile();
    void codaCups();
    void codaCupsRifiuta();
    void senzaStampantePredefinita();
};

// The system's list names "Courier New" (served by a metric-compatible
// fixed-pitch face) and the report finds it there.
void TestStampaReale::courierDelSistema()
{
    Ambiente a;
    a.printers.setPdfOutput(a.percorso(QStringLiteral("vuoto.pdf")));
    Printer *printer = a.printers.beginJob(nullptr, QStringLiteral("x.pdf"));
    QVERIFY(printer);
    const QStringList nomi = printer->fontNames();
    QVERIFY(nomi.contains(QStringLiteral("Courier New")));
    const QString trovato = findCourier(nomi);
    QVERIFY(!trovato.isEmpty());
    QVERIFY(QFontInfo(QFont(trovato)).fixedPitch());
    // Nothing drawn, nothing written.
    QVERIFY(!QFile::exists(a.percorso(QStringLiteral("vuoto.pdf"))));
}

void TestStampaReale::resocontoInPdf()
{
    Ambiente a;
    svolgiPratica(a.sessione, 20, 18);
    a.sessione.nomeAlunno = QStringLiteral("Anna");
    const QString pdf = a.percorso(QStringLiteral("resoconto.pdf"));
    a.printers.setPdfOutput(pdf);

    FrmStampaEsercizio schermata(a.sessione, a.services, nullptr);
    schermata.apri();
    premi(schermata, QStringLiteral("Option1_2"));
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(pdf));

    const QString testo =
        semplificato(esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QVERIFY2(testo.contains(QStringLiteral("Nome Anna Data di stampa 12/12/26 10:00")), qPrintable(testo));
    QVERIFY(testo.contains(QStringLiteral("Esercizio n.1")));
    QVERIFY(testo.contains(QStringLiteral("Esercizio n.2")));
    QVERIFY(!testo.contains(QStringLiteral("Esercizio n.3")));
    for (int i = 1; i <= 20; ++i)
        QVERIFY2(testo.contains(semplificato(rigaDiProva(i))), qPrintable(rigaDiProva(i)));
    QVERIFY(testo.contains(QStringLiteral("Eser. n.1: Tempo tot. 57 secondi")));
    QVERIFY(testo.contains(QStringLiteral("Eser. n.2: Tempo tot. 61 secondi")));
    QVERIFY(testo.contains(QStringLiteral("Eser. n.3: Tempo tot. secondi")));

    const QString caratteri = esegui(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(caratteri.contains(QStringLiteral("LiberationMono")), qPrintable(caratteri));

    // The time lines stand 500 twips (25 pt) apart, under the left margin of the lines.
    const QString bbox = esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const double tempo1 = altoDi(bbox, QStringLiteral("Eser."), 0);
    const double tempo2 = altoDi(bbox, QStringLiteral("Eser."), 1);
    const double tempo3 = altoDi(bbox, QStringLiteral("Eser."), 2);
    QVERIFY(tempo1 > 0);
    QVERIFY(qAbs(tempo2 - tempo1 - 25.0) < 0.5);
    QVERIFY(qAbs(tempo3 - tempo1 - 50.0) < 0.5);
    QVERIFY(qAbs(sinistraDi(bbox, QStringLiteral("Eser.")) - sinistraDi(bbox, QStringLiteral("Esercizio"))) < 0.5);
    QVERIFY(altoDi(bbox, QStringLiteral("Nome")) < altoDi(bbox, QStringLiteral("Esercizio")));
}

// The certificate is drawn for the paper: words, not a picture, in the
// rectangle the screen's picture takes at 96 pixels to the inch, in type of the
// size the screen draws it.
void TestStampaReale::attestatoInPdf()
{
    Ambiente a;
    svolgiPratica(a.sessione, 10, 9);
    a.sessione.nomeAlunno = QStringLiteral("anna");
    const QString pdf = a.percorso(QStringLiteral("attestato.pdf"));
    a.printers.setPdfOutput(pdf);

    FrmAttestato schermata(a.sessione, a.services);
    schermata.resize(1400, 1500);
    schermata.show();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
    QVERIFY(!QFile::exists(pdf));
    premi(schermata, QStringLiteral("Option5_0"));
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));

    const QSize pixel = schermata.findChild<QWidget *>(QStringLiteral("Picture1"))->size();
    const QRectF area(originePdf() + QPointF(50, 5), QSizeF(pixel) * 0.75);
    QCOMPARE(schermata.righeDisegnate().at(0).punti, 20.0);
    // 96 pixels to the inch: a screen pixel is 0.75 points.
    const QString difetti =
        difettiDellAttestato(pdf, righeDi(schermata), area, schermata.righeDisegnate().first().larghezza * 0.75);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti));
}

// On a 3840 x 2160 screen at 100 % the picture is about 1200 pixels wide: at
// 96 to the inch it would run off the paper. The certificate takes the largest
// rectangle of its proportions that fits the printable area, drawn there at
// its designed sizes, not the screen's picture made smaller.
void TestStampaReale::attestatoDiUnoSchermoGrandeInPdf()
{
    Ambiente a;
    svolgiPratica(a.sessione, 20, 19);
    const QString pdf = a.percorso(QStringLiteral("attestato4k.pdf"));
    a.printers.setPdfOutput(pdf);

    FrmAttestato schermata(a.sessione, a.services);
    schermata.resize(3840, 2160);
    schermata.show();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
    const QSize pixel = schermata.findChild<QWidget *>(QStringLiteral("Picture1"))->size();
    premi(schermata, QStringLiteral("Option5_0"));
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));

    // The printable area the page was laid out with: Qt's default for a PDF.
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QRectF stampabile = stampante.pageLayout().paintRect(QPageLayout::Point);
    const QPointF angolo = stampabile.topLeft() + QPointF(50, 5);
    QVERIFY2(pixel.width() * 0.75 > stampabile.right() - angolo.x(), "the picture fits the paper anyway");
    const double fattore = std::min((stampabile.right() - angolo.x()) / (pixel.width() * 0.75),
                                    (stampabile.bottom() - angolo.y()) / (pixel.height() * 0.75));
    const QRectF area(angolo, QSizeF(pixel) * 0.75 * fattore);
    QVERIFY(stampabile.adjusted(-0.01, -0.01, 0.01, 0.01).contains(area));
    // The title as wide on paper as its 20 pt on the screen, though the rectangle is smaller.
    QCOMPARE(schermata.righeDisegnate().at(0).punti, 20.0);
    // 96 pixels to the inch: a screen pixel is 0.75 points.
    const QString difetti =
        difettiDellAttestato(pdf, righeDi(schermata), area, schermata.righeDisegnate().first().larghezza * 0.75);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti));
}

void TestStampaReale::fileNonScrivibile()
{
    Ambiente a;
    svolgiPratica(a.sessione, 10, 9);
    a.printers.setPdfOutput(a.percorso(QStringLiteral("manca/resoconto.pdf")));
    FrmStampaEsercizio schermata(a.sessione, a.services, nullptr);
    schermata.apri();
    premi(schermata, QStringLiteral("Option1_2"));
    QCOMPARE(a.messages.texts.size(), 1);
    QVERIFY2(
        a.messages.texts.first().startsWith(QStringLiteral("La stampa non è riuscita: non riesco a scrivere il file")),
        qPrintable(a.messages.texts.first()));
    QVERIFY(schermata.isVisible());
}

// A queue that takes the page: lp gets the queue, the title and a PDF of the report.
void TestStampaReale::codaCups()
{
    Ambiente a;
    svolgiPratica(a.sessione, 10, 10);
    const QString lp = a.percorso(QStringLiteral("lp"));
    scriviScript(lp,
                 QStringLiteral("printf '%s\\n' \"$@\" > '%1'\nfor ultimo; do :; done\ncp \"$ultimo\" '%2'\n")
                     .arg(a.percorso(QStringLiteral("argomenti")), a.percorso(QStringLiteral("ricevuto.pdf"))));
    a.printers.setQueue(QStringLiteral("aula"), lp);

    {
        FrmStampaEsercizio schermata(a.sessione, a.services, nullptr);
        schermata.apri();
        premi(schermata, QStringLiteral("Option1_2"));
    }
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));

    QFile argomenti(a.percorso(QStringLiteral("argomenti")));
    QVERIFY(argomenti.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(argomenti.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(args.mid(0, 4), (QStringList{"-d", "aula", "-t", "Esercizi eseguiti"}));
    const QString testo = semplificato(
        esegui(QStringLiteral("pdftotext"), {a.percorso(QStringLiteral("ricevuto.pdf")), QStringLiteral("-")}));
    QVERIFY2(testo.contains(QStringLiteral("Esercizio n.1")), qPrintable(testo));
    QVERIFY(testo.contains(QStringLiteral("Eser. n.1: Tempo tot. 57 secondi")));

    // The spooled page does not outlive the job.
    a.printers.beginJob(nullptr, QStringLiteral("x.pdf"));
    QVERIFY(!QFile::exists(args.last()));
}

// A queue that refuses the page: the pupil is told why, and nothing is lost.
void TestStampaReale::codaCupsRifiuta()
{
    Ambiente a;
    svolgiPratica(a.sessione, 10, 10);
    const QString lp = a.percorso(QStringLiteral("lp"));
    scriviScript(lp, QStringLiteral("echo 'lp: Destination \"aula\" is not accepting jobs.' >&2\nexit 1\n"));
    a.printers.setQueue(QStringLiteral("aula"), lp);

    FrmStampaEsercizio schermata(a.sessione, a.services, nullptr);
    schermata.apri();
    premi(schermata, QStringLiteral("Option1_2"));
    QCOMPARE(a.messages.texts.size(), 1);
    const QString messaggio = a.messages.texts.first();
    QVERIFY2(messaggio.startsWith(QStringLiteral("La stampa non è riuscita: la stampante aula ha rifiutato la pagina")),
             qPrintable(messaggio));
    QVERIFY(messaggio.contains(QStringLiteral("is not accepting jobs")));
    QVERIFY(schermata.isVisible());
    QCOMPARE(a.sessione.stato.righeEsercizi[1], QStringLiteral(" 57"));

    // A missing lp program is a failure too, not a silent loss.
    a.printers.setQueue(QStringLiteral("aula"), a.percorso(QStringLiteral("nessun-lp")));
    premi(schermata, QStringLiteral("Option1_2"));
    QCOMPARE(a.messages.texts.size(), 2);
    QVERIFY(a.messages.texts.at(1).contains(QStringLiteral("non riesco ad avviare")));
}

// Without a default printer the page goes to the PDF file the pupil chooses;
// choosing none prints nothing and needs no message.
void TestStampaReale::senzaStampantePredefinita()
{
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        // CI machines have no printer of their own: one there means this case went untested.
        if (runningInCi())
            QFAIL("this machine has a default printer");
        QSKIP("this machine has a default printer");
    }
    Ambiente a;
    svolgiPratica(a.sessione, 10, 10);
    QString proposto;
    QString scelto = a.percorso(QStringLiteral("scelto.pdf"));
    a.printers.setAskPdfPath([&](QWidget *, const QString &nome) {
        proposto = nome;
        return scelto;
    });

    FrmStampaEsercizio schermata(a.sessione, a.services, nullptr);
    schermata.apri();
    premi(schermata, QStringLiteral("Option1_2"));
    QCOMPARE(proposto, QStringLiteral("Esercizi eseguiti.pdf"));
    QVERIFY(a.messages.texts.isEmpty());
    QVERIFY(semplificato(esegui(QStringLiteral("pdftotext"), {scelto, QStringLiteral("-")}))
                .contains(QStringLiteral("Esercizio n.1")));

    scelto.clear();
    premi(schermata, QStringLiteral("Option1_2"));
    QCOMPARE(a.messages.texts, QStringList());
}

QTEST_MAIN(TestStampaReale)
#include "test_stampareale.moc"
