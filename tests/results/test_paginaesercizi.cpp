// The printed page of executed operations, on the recording printer: every
// text with its position, font, size and weight.

#include "results/stampaesercizi.h"
#include "support/fixture.h"
#include "support/praticasvolta.h"

#include <QtTest>

namespace {
// One fixed date text, so every header can be compared as a literal string.
const QString dataOra = QStringLiteral("12/12/26 10:00");

using Testo = RecordingPrinter::Text;

// The one page the printer has ended.
const RecordingPrinter::Page &paginaUnica(RecordingPrinter &printer)
{
    // qFatal ends the whole run, because a function that returns a reference cannot use QVERIFY to
    // leave.
    if (printer.pages().size() != 1)
        qFatal("expected one page, found %d", int(printer.pages().size()));
    return printer.pages().first();
}

// The texts in the order they were printed, for searching a page by content.
QStringList testiDi(const RecordingPrinter::Page &pagina)
{
    QStringList testi;
    for (const Testo &t : pagina.texts)
        testi << t.text;
    return testi;
}
} // namespace

class TestPaginaEsercizi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paginaCompleta_data();
    void paginaCompleta();
    void intestazione_data();
    void intestazione();
    void intestazioneRegolareAncheAllaSecondaStampa();
    void intestazioneTroppoLargaVaACapo();
    void ricercaCourier_data();
    void ricercaCourier();
    void oltreTrentaOperazioniStampate();
};

void TestPaginaEsercizi::paginaCompleta_data()
{
    QTest::addColumn<int>("operazioni");
    QTest::addColumn<QStringList>("tempi");
    QTest::newRow("10") << 10 << QStringList{" 57", "", ""};
    // Eleven operations start a second exercise on the page, but its time is still empty.
    QTest::newRow("11") << 11 << QStringList{" 57", "", ""};
    QTest::newRow("20") << 20 << QStringList{" 57", " 61", ""};
    QTest::newRow("30") << 30 << QStringList{" 57", " 61", " 75"};
}

// The header, then from 2000 down one line, "Esercizio n.k" before lines 1, 11
// and 21, every line at 1000 in 12 pt bold, and the three time lines at their
// fixed heights whatever was done.
void TestPaginaEsercizi::paginaCompleta()
{
    QFETCH(int, operazioni);
    QFETCH(QStringList, tempi);
    Fixture f;
    svolgiPratica(f.sessione, operazioni, operazioni);
    // Lines of an earlier, longer practice must not leak onto the page.
    for (int i = operazioni + 1; i <= 30; ++i)
        f.sessione.stato.righeOperazioni[i] = QStringLiteral("vecchia riga %1").arg(i);

    RecordingPrinter &printer = f.printer();
    // stampaEsercizi fills one page and returns true; endDoc ends the job, which moves the page
    // into pages().
    QVERIFY(stampaEsercizi(printer, f.sessione.stato, QStringLiteral("Anna"), dataOra));
    QVERIFY(printer.endDoc());
    const RecordingPrinter::Page &pagina = paginaUnica(printer);
    QVERIFY(pagina.pictures.isEmpty());

    // One exercise for every ten operations, rounded up: 10 gives 1, 11 gives 2, 30 gives 3.
    const int esercizi = (operazioni + 9) / 10;
    // The header, one title per exercise, one line per operation and three time lines: 11
    // operations give 1 + 2 + 11 + 3 = 17 texts.
    QCOMPARE(pagina.texts.size(), 1 + esercizi + operazioni + 3);

    const Testo &intestazione = pagina.texts.at(0);
    QCOMPARE(intestazione.text, QStringLiteral("Nome Anna    Data di stampa 12/12/26 10:00"));
    QCOMPARE(intestazione.x, 1000.0);
    QCOMPARE(intestazione.y, 1000.0);
    QCOMPARE(intestazione.size, 16.0);
    QCOMPARE(intestazione.bold, false);
    QCOMPARE(intestazione.fontName, QStringLiteral("Courier New"));

    // The body's line height, taken from two successive operation lines.
    const double riga = pagina.texts.at(3).y - pagina.texts.at(2).y;
    // A 12 pt line is 240 twips at 20 twips a point, so the line height is at least one such line
    // and at most two.
    QVERIFY2(riga >= 12 * 20 && riga <= 2 * 12 * 20, qPrintable(QString::number(riga)));

    int n = 1;
    double y = 2000;
    for (int i = 1; i <= operazioni; ++i) {
        if (i == 1 || i == 11 || i == 21) {
            y += riga;
            const Testo &titolo = pagina.texts.at(n++);
            // Integer division numbers the titles: i = 1 gives 1, 11 gives 2, 21 gives 3.
            QCOMPARE(titolo.text, QStringLiteral("Esercizio n.%1").arg(i / 10 + 1));
            QCOMPARE(titolo.x, 1000.0);
            QVERIFY(qAbs(titolo.y - y) < 0.01);
            QCOMPARE(titolo.size, 12.0);
            QCOMPARE(titolo.bold, true);
            y += riga;
        }
        const Testo &linea = pagina.texts.at(n++);
        QCOMPARE(linea.text, rigaDiProva(i));
        QCOMPARE(linea.x, 1000.0);
        QVERIFY2(qAbs(linea.y - y) < 0.01, qPrintable(QStringLiteral("riga %1 a %2").arg(i).arg(linea.y)));
        QCOMPARE(linea.size, 12.0);
        QCOMPARE(linea.bold, true);
        QCOMPARE(linea.fontName, QStringLiteral("Courier New"));
        y += riga;
    }
    // Even with 30 operations the body ends above the first time line.
    QVERIFY(y < 13000);

    // The time lines stand at fixed heights, 500 twips apart, whatever the body's length.
    const double altezze[] = {13000, 13500, 14000};
    for (int k = 1; k <= 3; ++k) {
        const Testo &tempo = pagina.texts.at(n++);
        QCOMPARE(tempo.text,
                 QStringLiteral("Eser. n.%1: Tempo tot. ").arg(k) + tempi.at(k - 1) + QStringLiteral(" secondi"));
        QCOMPARE(tempo.x, 1000.0);
        QCOMPARE(tempo.y, altezze[k - 1]);
        QCOMPARE(tempo.size, 12.0);
        QCOMPARE(tempo.bold, true);
    }
    // Old lines past the last operation never reach the page.
    QVERIFY(!testiDi(pagina).join(QLatin1Char('\n')).contains(QStringLiteral("vecchia riga")));
}

void TestPaginaEsercizi::intestazione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("con nome") << QStringLiteral("mARIO rossi")
                              << QStringLiteral("Nome mARIO rossi    Data di stampa 12/12/26 10:00");
    QTest::newRow("senza nome") << QString()
                                << QStringLiteral("Nome '...................    Data di stampa 12/12/26 10:00");
    // A name of spaces is printed as it is, not replaced: "Nome " plus two spaces plus four spaces
    // leaves seven spaces before "Data".
    QTest::newRow("solo spazi") << QStringLiteral("  ") << QStringLiteral("Nome       Data di stampa 12/12/26 10:00");
}

void TestPaginaEsercizi::intestazione()
{
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    Fixture f;
    RecordingPrinter &printer = f.printer();
    // stampaIntestazione is called here on its own, so the font is set by hand before it.
    printer.setFontName(QStringLiteral("Courier New"));
    stampaIntestazione(printer, nome, dataOra);

    // The page has not been ended, so the text is read from the page in progress.
    const RecordingPrinter::Page &pagina = printer.pageInProgress();
    QCOMPARE(pagina.texts.size(), 1);
    QCOMPARE(pagina.texts.at(0).text, atteso);
    QCOMPARE(pagina.texts.at(0).x, 1000.0);
    QCOMPARE(pagina.texts.at(0).y, 1000.0);
    QCOMPARE(pagina.texts.at(0).size, 16.0);
    if (nome.isEmpty()) {
        // The placeholder leaves the line open: the position is after the text, on the same line.
        QCOMPARE(printer.currentY(), 1000.0);
        QVERIFY(printer.currentX() > 1000.0);
    } else {
        // A header with a name ends its line: the position moves down and back to x 0.
        QVERIFY(printer.currentY() > 1000.0);
        QCOMPARE(printer.currentX(), 0.0);
    }
}

// The recording printer keeps its font between jobs as a shared printer would;
// the header is regular all the same.
void TestPaginaEsercizi::intestazioneRegolareAncheAllaSecondaStampa()
{
    Fixture f;
    svolgiPratica(f.sessione, 10, 10);
    RecordingPrinter &printer = f.printer();
    for (int volta = 0; volta < 2; ++volta) {
        QVERIFY(stampaEsercizi(printer, f.sessione.stato, QString(), dataOra));
        QVERIFY(printer.endDoc());
    }
    QCOMPARE(printer.pages().size(), 2);
    // The second job's header is regular although the first job finished with bold lines on the
    // same printer.
    QCOMPARE(printer.pages().at(1).texts.at(0).bold, false);
    // The line after it, the first title, is bold again.
    QCOMPARE(printer.pages().at(1).texts.at(1).bold, true);
}

void TestPaginaEsercizi::ricercaCourier_data()
{
    QTest::addColumn<QStringList>("caratteri");
    QTest::addColumn<QString>("scelto");
    QTest::newRow("Courier New prima") << QStringList{"Arial", "Courier New", "Courier"}
                                       << QStringLiteral("Courier New");
    QTest::newRow("Courier prima") << QStringList{"Courier", "Arial", "Courier New"} << QStringLiteral("Courier");
    // Only exact names count: a name that merely begins with Courier is skipped.
    QTest::newRow("nome esatto") << QStringList{"Courier New Bold", "Courier10 BT", "Courier"}
                                 << QStringLiteral("Courier");
    // Matching is case-sensitive, so neither spelling is found.
    QTest::newRow("maiuscole contano") << QStringList{"courier new", "COURIER", "Arial"} << QString();
    QTest::newRow("nessun Courier") << QStringList{"Arial", "Liberation Mono"} << QString();
    QTest::newRow("lista vuota") << QStringList{} << QString();
}

void TestPaginaEsercizi::ricercaCourier()
{
    QFETCH(QStringList, caratteri);
    QFETCH(QString, scelto);
    Fixture f;
    // 10 operations with 9 right, enough for a page to be printed.
    svolgiPratica(f.sessione, 10, 9);
    RecordingPrinter &printer = f.printer();
    printer.setFontNames(caratteri);

    const bool stampata = stampaEsercizi(printer, f.sessione.stato, QStringLiteral("Anna"), dataOra);
    // stampaEsercizi returns false when no Courier font is found.
    QCOMPARE(stampata, !scelto.isEmpty());
    if (scelto.isEmpty()) {
        // A failed search begins no page at all.
        QVERIFY(!printer.hasPageInProgress());
        QVERIFY(printer.pageInProgress().texts.isEmpty());
        return;
    }
    // Every text on the page, header included, uses the font that was found.
    for (const Testo &t : printer.pageInProgress().texts)
        QCOMPARE(t.fontName, scelto);
}

// Lines past the thirtieth have no label on the screen but are printed.
void TestPaginaEsercizi::oltreTrentaOperazioniStampate()
{
    Fixture f;
    // 33 operations with 30 right: three more than the screen has labels for.
    svolgiPratica(f.sessione, 33, 30);
    RecordingPrinter &printer = f.printer();
    QVERIFY(stampaEsercizi(printer, f.sessione.stato, QString(), dataOra));
    const QStringList testi = testiDi(printer.pageInProgress());
    QVERIFY(testi.contains(rigaDiProva(33)));
    QCOMPARE(testi.filter(QStringLiteral("Esercizio n.")).size(), 3);
}

// On paper whose printable area is 11000 twips wide (an A4 sheet), the dotted
// placeholder and the date would run past the edge: the date goes on a line of
// its own, still above the operations. A header that fits stays on one line.
void TestPaginaEsercizi::intestazioneTroppoLargaVaACapo()
{
    Fixture f;
    svolgiPratica(f.sessione, 10, 10);
    RecordingPrinter &printer = f.printer();
    // 11000 twips is narrower than the dotted header with this longer date.
    printer.setPrintableWidth(11000);
    // A date text longer than the usual one, so the placeholder header no longer fits.
    const QString data = QStringLiteral("12/12/26, 10:00:00");

    QVERIFY(stampaEsercizi(printer, f.sessione.stato, QString(), data));
    QVERIFY(printer.endDoc());
    const auto &senzaNome = printer.pages().last().texts;
    QCOMPARE(senzaNome.at(0).text, QStringLiteral("Nome '..................."));
    QCOMPARE(senzaNome.at(0).y, 1000.0);
    // The date starts again at the left margin, on its own line.
    QCOMPARE(senzaNome.at(1).text, QStringLiteral("Data di stampa 12/12/26, 10:00:00"));
    QCOMPARE(senzaNome.at(1).x, 1000.0);
    // The date line, with 400 twips of height, still ends above 2000, where the body begins.
    QVERIFY(senzaNome.at(1).y > 1000.0 && senzaNome.at(1).y + 400 < 2000.0);
    QCOMPARE(senzaNome.at(1).size, 16.0);
    QCOMPARE(senzaNome.at(2).text, QStringLiteral("Esercizio n.1"));

    // With a short name the same date fits, so the header stays on one line.
    QVERIFY(stampaEsercizi(printer, f.sessione.stato, QStringLiteral("Luca"), data));
    QVERIFY(printer.endDoc());
    const auto &conNome = printer.pages().last().texts;
    QCOMPARE(conNome.at(0).text, QStringLiteral("Nome Luca    Data di stampa 12/12/26, 10:00:00"));
    // The title follows right after the one header line.
    QCOMPARE(conNome.at(1).text, QStringLiteral("Esercizio n.1"));
}

// QTEST_MAIN provides the application object and the main function that runs the slots.
QTEST_MAIN(TestPaginaEsercizi)
#include "platform/testdoubles/recordingprinter.h"
#include "test_paginaesercizi.moc"
