// The report and the certificate through the real QPrinter: into a PDF file,
// read back with poppler's tools, and into a CUPS queue through a stand-in lp.

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/qtprinter.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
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

// The certificate is its drawn image, at 96 pixels to the inch: its own size.
void TestStampaReale::attestatoInPdf()
{
    Ambiente a;
    svolgiPratica(a.sessione, 10, 9);
    const QString pdf = a.percorso(QStringLiteral("attestato.pdf"));
    a.printers.setPdfOutput(pdf);

    FrmAttestato schermata(a.sessione, a.services);
    schermata.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
    QVERIFY(!QFile::exists(pdf));
    premi(schermata, QStringLiteral("Option5_0"));
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));

    const QString elenco = esegui(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    const QStringList righe = elenco.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 3); // two heading lines and one image
    const QStringList campi = righe.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QSize dimensione = schermata.immagineAttestato().size();
    QCOMPARE(campi.at(3).toInt(), dimensione.width());
    QCOMPARE(campi.at(4).toInt(), dimensione.height());
    QCOMPARE(campi.at(12).toInt(), 96);
    QCOMPARE(campi.at(13).toInt(), 96);
}

// On a 3840 x 2160 screen at 100 % the picture is about 1200 pixels wide: at
// 96 to the inch it would run off the paper. It is placed whole inside the
// printable area, as large as fits, its pixels as wide as they are high.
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
    const QSize pixel = schermata.immagineAttestato().size();
    premi(schermata, QStringLiteral("Option5_0"));
    QVERIFY2(a.messages.texts.isEmpty(), qPrintable(a.messages.texts.join(QLatin1Char('\n'))));

    // The printable area the page was laid out with: Qt's default for a PDF.
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QRectF area = stampante.pageLayout().paintRect(QPageLayout::Inch);
    const double sinistra = 1000.0 / 1440.0;
    const double alto = 100.0 / 1440.0;
    QVERIFY2(pixel.width() / 96.0 > area.width() - sinistra, "the picture fits the paper anyway");

    const QStringList righe = esegui(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 3);
    const QStringList campi = righe.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(campi.at(3).toInt(), pixel.width());
    QCOMPARE(campi.at(4).toInt(), pixel.height());
    const int ppiX = campi.at(12).toInt();
    const int ppiY = campi.at(13).toInt();
    QCOMPARE(ppiX, ppiY);
    // pdfimages rounds the resolution to whole dots per inch.
    const double tolleranza = 0.6 / ppiX * pixel.width() / ppiX;
    const double larghezza = double(pixel.width()) / ppiX;
    const double altezza = double(pixel.height()) / ppiY;
    QVERIFY2(
        sinistra + larghezza <= area.width() + tolleranza,
        qPrintable(
            QStringLiteral("%1 in wide from %2 in, printable %3 in").arg(larghezza).arg(sinistra).arg(area.width())));
    QVERIFY(alto + altezza <= area.height() + tolleranza);
    // As large as fits: it touches the right edge of the printable area or its bottom.
    QVERIFY(qAbs(sinistra + larghezza - area.width()) <= tolleranza
            || qAbs(alto + altezza - area.height()) <= tolleranza);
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
