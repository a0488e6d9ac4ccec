// The private print queue itself: it is the only printer the program sees, a
// page drawn through the real printer reaches it and comes back as a PDF with
// its text in place, a queue that goes away mid-job is reported, and stopping
// the fixture leaves no process and no file behind, on the system either.
#include "cupsfixture.h"
#include "paginapdf.h"

#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/qtprinter.h"
#include "platform/testdoubles/recordingmessages.h"

#include <QDateTime>
#include <QDirIterator>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtTest>

#include <cerrno>
#include <csignal>

// QtTest runs initTestCase once, then init before each test in declaration order, then
// cleanupTestCase. All tests share one server in m_cups, and m_sistemaPrima holds the system
// snapshot taken before it started.
class TestCodaCups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void laCodaEUnicaEPredefinita();
    void paginaAttraversoLaCoda();
    void codaRimossaDuranteLaStampa();
    void cleanupTestCase();

private:
    QPointF originePagina() const;

    CupsFixture m_cups;
    QString m_sistemaPrima;
};

namespace {

// What a private server must not touch: cups-pdf's system configuration,
// spool and logs, the system's printcap and the submitting user's PDF folder.
// (Files a running system cupsd keeps rewriting are left out.)
QString statoDelSistema()
{
    // Each entry records the path, the size (0 for directories) and the modification time to the
    // millisecond (empty for directories). Sorting makes the string independent of listing order,
    // so the before and after snapshots compare as plain strings.
    QStringList righe;
    auto annota = [&](const QFileInfo &info) {
        righe << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.isDir() ? 0 : info.size())
                     .arg(info.isDir() ? QString() : info.lastModified().toString(Qt::ISODateWithMs));
    };
    // Only cups-pdf entries are recorded from the system configuration and log folders.
    for (const QString &file : QDir(QStringLiteral("/etc/cups")).entryList({QStringLiteral("cups-pdf*")}))
        annota(QFileInfo(QStringLiteral("/etc/cups/") + file));
    for (const QString &file : QDir(QStringLiteral("/var/log/cups")).entryList({QStringLiteral("cups-pdf*")}))
        annota(QFileInfo(QStringLiteral("/var/log/cups/") + file));
    annota(QFileInfo(QStringLiteral("/run/cups/printcap")));
    // Each folder is listed recursively, hidden and system entries included. A folder that does
    // not exist still contributes its own line.
    for (const QString &cartella : {QStringLiteral("/var/spool/cups-pdf"), QDir::homePath() + QStringLiteral("/PDF")}) {
        annota(QFileInfo(cartella));
        QDirIterator voci(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (voci.hasNext()) {
            voci.next();
            annota(voci.fileInfo());
        }
    }
    righe.sort();
    return righe.join(QLatin1Char('\n'));
}

} // namespace

void TestCodaCups::initTestCase()
{
    const QString motivo = CupsFixture::unavailableReason();
    // An empty reason means the server can run. In CI the queue is required, so a missing one
    // fails instead of skipping.
    if (!motivo.isEmpty()) {
        if (runningInCi())
            QFAIL(qPrintable(QStringLiteral("the print queue must run in CI: ") + motivo));
        QSKIP(qPrintable(motivo));
    }
    // The snapshot is taken before the server starts, so anything it writes to the system shows up
    // in cleanupTestCase.
    m_sistemaPrima = statoDelSistema();
    QVERIFY2(m_cups.start(), qPrintable(m_cups.error()));
}

void TestCodaCups::init()
{
    // codaRimossaDuranteLaStampa deletes the queue. Restoring it before every test keeps each test
    // independent of the others' order.
    QVERIFY2(m_cups.restoreQueue(), qPrintable(m_cups.error()));
}

QPointF TestCodaCups::originePagina() const
{
    // Positions are measured from the printable area the queue reports.
    const QPrinter stampante(QPrinterInfo::printerInfo(m_cups.queue()), QPrinter::HighResolution);
    return stampante.pageLayout().paintRectPoints().topLeft();
}

void TestCodaCups::laCodaEUnicaEPredefinita()
{
    // The private queue must be both the default and the only printer visible to Qt.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), m_cups.queue());
    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList{m_cups.queue()});
    QString predefinita;
    // lpstat -d asks CUPS itself for the default destination, and its output is captured into
    // predefinita.
    QVERIFY2(m_cups.cups(QStringLiteral("lpstat"), {QStringLiteral("-d")}, &predefinita), qPrintable(m_cups.error()));
    QVERIFY2(predefinita.contains(m_cups.queue()), qPrintable(predefinita));
}

void TestCodaCups::paginaAttraversoLaCoda()
{
    SystemPrinterProvider stampanti;
    int richiestePdf = 0;
    // With a real queue present, the save dialog must never be asked; the counter checks this.
    stampanti.setAskPdfPath([&](QWidget *, const QString &) {
        ++richiestePdf;
        return QString();
    });
    // The PDFs already present are noted, so waitForNewPdf can recognise the one this job
    // produces.
    const QStringList prima = m_cups.pdfFiles();

    Printer *stampante = stampanti.beginJob(nullptr, QStringLiteral("Prova coda.pdf"));
    QVERIFY(stampante);
    const QString courier = findCourier(stampante->fontNames());
    QVERIFY2(!courier.isEmpty(), qPrintable(stampante->fontNames().join(QStringLiteral(", "))));
    stampante->setFontName(courier);
    stampante->setFontSize(16);
    // Positions are in twips from the printable area: 1000 twips is 50 points.
    stampante->setCurrentX(1000);
    stampante->setCurrentY(1000);
    stampante->print(QStringLiteral("Nome Prova    Data di stampa 12/12/26 10:00"));
    stampante->setFontSize(12);
    stampante->setFontBold(true);
    stampante->setCurrentX(1000);
    stampante->setCurrentY(2000);
    stampante->print(QStringLiteral(" 7 x  8 =  56   (s. 4)"));
    stampante->setFontSize(8);
    stampante->setCurrentX(6000);
    stampante->setCurrentY(15100);
    // The accented letters check that text outside ASCII survives the queue.
    stampante->print(QStringLiteral("àèìòù e una riga in fondo"));
    QVERIFY2(stampante->endDoc(), qPrintable(stampante->errorString()));
    QCOMPARE(richiestePdf, 0);

    // The page has to travel through the queue before the PDF appears, so the test waits for a new
    // file.
    const QString pdf = m_cups.waitForNewPdf(prima);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups.error()));
    const PdfDocument documento = readPdf(pdf);
    QVERIFY2(documento.error.isEmpty(), qPrintable(documento.error));
    QCOMPARE(documento.pages.size(), 1);
    const QString esito =
        compareFixedPitchPage(documento.pages.first(),
                              {{QStringLiteral("Nome Prova    Data di stampa 12/12/26 10:00"), 1000, 1000, 16},
                               {QStringLiteral(" 7 x  8 =  56   (s. 4)"), 1000, 2000, 12},
                               {QStringLiteral("àèìòù e una riga in fondo"), 6000, 15100, 8}},
                              originePagina());
    QVERIFY2(esito.isEmpty(), qPrintable(esito));
    QVERIFY2(!documento.fonts.isEmpty() && notFixedPitch(documento.fonts).isEmpty(),
             qPrintable(documento.fonts.join(QStringLiteral(", "))));
}

void TestCodaCups::codaRimossaDuranteLaStampa()
{
    SystemPrinterProvider stampanti;
    // Any save dialog answers cancel, so no file can come from that route.
    stampanti.setAskPdfPath([](QWidget *, const QString &) { return QString(); });
    RecordingMessages messaggi;
    const QStringList prima = m_cups.pdfFiles();

    // The callback's result is whether lpadmin -x removed the queue, done while the page is still
    // open.
    const bool stampata = printPage(stampanti, messaggi, nullptr, QStringLiteral("Prova.pdf"), [&](Printer &p) {
        p.setFontName(findCourier(p.fontNames()));
        p.setFontSize(12);
        p.print(QStringLiteral("una pagina che non arriva"));
        // The teacher removes the printer while the page is being drawn.
        return m_cups.cups(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_cups.queue()});
    });

    QVERIFY(!stampata);
    QCOMPARE(messaggi.texts.size(), 1);
    QVERIFY2(messaggi.texts.first().startsWith(QStringLiteral("La stampa non è riuscita")),
             qPrintable(messaggi.texts.first()));
    QVERIFY2(messaggi.texts.first().contains(m_cups.queue()), qPrintable(messaggi.texts.first()));
    // The set of PDFs is unchanged: the aborted job left no file.
    QCOMPARE(m_cups.pdfFiles(), prima);
}

void TestCodaCups::cleanupTestCase()
{
    const QString cartella = m_cups.folder();
    // The pid is read before stop. A pid that is not positive means no server ran, so there is
    // nothing left to check.
    const qint64 pid = m_cups.serverPid();
    m_cups.stop();
    if (pid <= 0)
        return;
    // Signal 0 only checks that the process exists; ESRCH means it is gone.
    QVERIFY2(::kill(pid_t(pid), 0) == -1 && errno == ESRCH, "cupsd is still running after the fixture stopped");
    QVERIFY2(!QFileInfo::exists(cartella), qPrintable(cartella + QStringLiteral(" is still there")));
    // Each readable /proc command line is checked for the fixture's folder. Entries that cannot be
    // opened are skipped.
    QDirIterator processi(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processi.hasNext()) {
        QFile riga(processi.next() + QStringLiteral("/cmdline"));
        if (riga.open(QIODevice::ReadOnly))
            QVERIFY2(!riga.readAll().contains(QFile::encodeName(cartella)),
                     qPrintable(QStringLiteral("a process from the fixture outlived it: ") + riga.fileName()));
    }
    // The system's cups-pdf files, printcap and PDF folders must be exactly as they were before
    // the server started.
    QCOMPARE(statoDelSistema(), m_sistemaPrima);
}

QTEST_MAIN(TestCodaCups)
#include "test_codacups.moc"
