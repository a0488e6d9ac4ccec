// A worksheet printed through the real printer path into a PDF file, read back as text.
#include "platform/qtprinter.h"
#include "support/fixture.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

class TestSchedePdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the pupils' sheet and once for the teachers' sheet, which needs the extra
    // CmdSchedaDocenti click before its own print button.
    void twoColumnsOfThirtyLines_data()
    {
        QTest::addColumn<bool>("docenti");
        QTest::newRow("pupils") << false;
        QTest::newRow("teachers") << true;
    }
    void twoColumnsOfThirtyLines()
    {
        QFETCH(bool, docenti);
        // Fails, rather than skips, when pdftotext is not on the search path.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");

        Fixture f;
        SystemRandom random(31);
        SystemPrinterProvider printers;
        const QString pdf = f.folder.filePath(QStringLiteral("scheda.pdf"));
        // Printing through the real path writes to a PDF in the fixture's folder.
        printers.setPdfOutput(pdf);
        Services services{f.clock, random, printers, f.messages};
        StatoSchede schede;
        auto *schermo = new FrmStampaSchede(f.sessione, schede, services, nullptr);
        schermo->apri();
        // Selection buttons act on mouse-down, so a press, not a click, is what picks these two
        // options.
        QTest::mousePress(schermo->findChild<SelectionButton *>(QStringLiteral("Option1_2")), Qt::LeftButton);
        QTest::mousePress(schermo->findChild<SelectionButton *>(QStringLiteral("Option2_3")), Qt::LeftButton);
        QTest::mouseClick(schermo->findChild<QPushButton *>(QStringLiteral("CmdSchedaAlunni")), Qt::LeftButton);
        if (docenti)
            QTest::mouseClick(schermo->findChild<QPushButton *>(QStringLiteral("CmdSchedaDocenti")), Qt::LeftButton);
        QTest::mouseClick(schermo->findChild<QPushButton *>(docenti ? QStringLiteral("CmdStampaDocenti")
                                                                    : QStringLiteral("CmdStampaAlunni")),
                          Qt::LeftButton);
        // Any message the screen showed fails the test, with all the message texts joined as the
        // reason.
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join(QLatin1Char('\n'))));
        QStringList righe;
        for (int n = 1; n <= 60; ++n)
            righe << schede.righeStampa[n];
        delete schermo;

        QProcess process;
        // -layout keeps the printed columns side by side on each text line, and "-" sends the text
        // to standard output.
        process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString testo = QString::fromUtf8(process.readAllStandardOutput());
        // pdftotext ends every page with a form feed, so exactly one means a single page.
        QCOMPARE(testo.count(QLatin1Char('\f')), 1); // one page

        const QString obiettivo = QStringLiteral("MOLTIPLICAZIONI.1 - CALCOLO CASUALE DEL RISULTATO O DI UN TERMINE");
        QStringList pagina;
        for (const QString &riga : testo.split(QLatin1Char('\n'))) {
            const QString semplice = riga.simplified();
            if (!semplice.isEmpty())
                pagina << semplice;
        }
        // 33 non-blank lines: the name heading, the objective title, the 30 paired rows and the
        // objective again at the foot.
        QCOMPARE(pagina.size(), 33);
        QCOMPARE(pagina.first(), QStringLiteral("Cognome e nome:"));
        QCOMPARE(pagina[1], obiettivo);
        QCOMPARE(pagina.last(), obiettivo);
        // Line n on the left and line n + 30 on the right, in the order of the sheet.
        for (int n = 1; n <= 30; ++n) {
            const QString attesa = (righe[n - 1] + QLatin1Char(' ') + righe[n + 29]).simplified();
            QCOMPARE(pagina[1 + n], attesa);
        }
        // Each sheet line stands in the left half of the text line, from its
        // start, and its partner in the right half.
        int trovate = 0;
        for (const QString &riga : testo.split(QLatin1Char('\n'))) {
            // Searching from index 2 skips the heading and the top title; subtracting 1 turns
            // pagina[2] into row 1. The foot title at index 32 gives 31, and a line not found
            // gives -2, so both are skipped.
            const int n = pagina.indexOf(riga.simplified(), 2) - 1;
            if (n < 1 || n > 30)
                continue;
            ++trovate;
            QVERIFY2(riga.indexOf(QRegularExpression(QStringLiteral("\\S"))) <= 1, qPrintable(riga));
            // The two columns are split at character 40 of the raw line.
            QCOMPARE(riga.left(40).simplified(), righe[n - 1].simplified());
            QCOMPARE(riga.mid(40).simplified(), righe[n + 29].simplified());
        }
        QCOMPARE(trovate, 30);
    }
};

QTEST_MAIN(TestSchedePdf)
#include "test_schede_pdf.moc"
