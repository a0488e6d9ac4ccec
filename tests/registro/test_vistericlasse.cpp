// The register's window on a small class: the class rows and their order,
// the facts grid for the class and for one pupil, the CSV and printed
// exports, the projected board, deleting a pupil, and a register that cannot
// be used.

#include "classe.h"

#include "platform/messages.h"
#include "platform/salvataggio.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "platform/testdoubles/scriptedrandom.h"
#include "registro/colorifatti.h"
#include "registro/csv.h"
#include "registro/frmregistro.h"
#include "registro/grigliafatti.h"
#include "registro/modelloclasse.h"
#include "registro/modelloesercitazioni.h"
#include "registro/modellofatti.h"
#include "registro/paginaalunno.h"
#include "registro/paginaclasse.h"
#include "registro/ruoli.h"
#include "support/tastotenuto.h"

#include <QAccessible>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Registers CategoriaFatto with Qt's meta-type system, which QTest::addColumn and QFETCH need to
// carry it in the data tables of factCells.
Q_DECLARE_METATYPE(CategoriaFatto)

namespace {
// A register window over the test class, built with recording test doubles, whose fields answer
// every question the window asks and record what it asked.
struct Finestra
{
    // The doubles are declared before services because members are initialised in declaration
    // order and services is built from them.
    ManualClock clock;
    ScriptedRandom random{{0.0}};
    RecordingPrinterProvider printers;
    RecordingMessages messages;
    Services services{clock, random, printers, messages};
    Classe classe;
    QStringList domande; // every confirmation asked
    // Every confirmation returns this value; it starts false, so nothing is deleted or merged
    // unless a test sets it to true.
    bool risposta = false;
    // The one path every export writes to; the constructor points it at vista.csv inside the class
    // folder.
    QString fileCsv;
    QString nomeScritto;  // what the teacher types when asked for a name
    QDate giornoProposto; // the date the clean-up offered
    QDate giornoScelto;
    std::unique_ptr<FrmRegistro> finestra;

    Finestra()
    {
        fileCsv = QDir(classe.cartella.path()).filePath(QStringLiteral("vista.csv"));
        // The third argument returns adessoClasse every time, so each run of the window sees the
        // same value.
        finestra = std::make_unique<FrmRegistro>(*classe.registro, services, [] { return adessoClasse; });
        // The unique_ptr owns the window; deletion on close would leave it holding a destroyed
        // object and deleting it a second time.
        finestra->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window's dialogs are replaced by lambdas: conferma records the question and returns
        // risposta, fileCsv always returns the same path, testo always returns nomeScritto and
        // never cancels, and data records the proposed date and returns giornoScelto.
        Domande d;
        d.conferma = [this](QWidget *, const QString &domanda) {
            domande << domanda;
            return risposta;
        };
        d.fileCsv = [this](QWidget *, const QString &) { return fileCsv; };
        d.testo = [this](QWidget *, const QString &, const QString &) { return std::optional<QString>(nomeScritto); };
        d.data = [this](QWidget *, const QString &, const QDate &proposto) {
            giornoProposto = proposto;
            return std::optional<QDate>(giornoScelto);
        };
        finestra->setDomande(d);
    }

    // Dereferences classe() without a check; this is only valid when the register opened, since an
    // unusable register leaves classe() null.
    PaginaClasse &pagina() const { return *finestra->classe(); }
    // The real name on each row of the class as shown, top to bottom.
    QStringList ordine() const
    {
        QStringList nomi;
        // Names are read through ruoloAlunno rather than the display text, so the board mode's
        // initials do not change what ordine returns.
        const QSortFilterProxyModel &m = pagina().ordinato();
        for (int r = 0; r < m.rowCount(); ++r)
            nomi << m.index(r, 0).data(ruoloAlunno).toString();
        return nomi;
    }
    // Walks the sorted view and makes the row whose real name matches current; an unknown name
    // leaves the selection as it was, and the loop does not stop at the first match.
    void scegliAlunno(const QString &nome)
    {
        const QSortFilterProxyModel &m = pagina().ordinato();
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.index(r, 0).data(ruoloAlunno).toString() == nome)
                pagina().tabella()->setCurrentIndex(m.index(r, 0));
        }
    }
    // Clicks the button with that object name inside the window; every button the tests press is
    // found this way.
    void premi(const QString &pulsante)
    {
        QTest::mouseClick(finestra->findChild<QPushButton *>(pulsante), Qt::LeftButton);
    }
};

// Joins the lines with CRLF and ends the text with one more CRLF, as the exports do: {"a", "b"}
// gives "a\r\nb\r\n".
QString csv(const QStringList &righe)
{
    return righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
} // namespace

// GUI tests on the register window and its models, over the test class's four pupils.
class TestVisteRegistro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void classRows();
    void figuresRoundedToOneDecimal_data();
    void figuresRoundedToOneDecimal();
    void classSorting_data();
    void classSorting();
    void factCells_data();
    void factCells();
    void fluentThresholdFromTheSpinBox();
    void doubleClickOpensThePupil();
    void viewExportsAsCsv();
    void pupilExportKeepsEveryOperation();
    void aFailedExportLeavesNoHalfFile();
    void boardShowsInitials();
    void deletePupilOnlyAfterConfirmation();
    void deleteOlderThanADate();
    void renameAndMerge();
    void everyControlNamed();
    void tabOrder_data();
    void tabOrder();
    void printedSummary();
    void enterPressesTheFocusedButton();
    void unusableRegisterSaysWhy();
};

void TestVisteRegistro::classRows()
{
    Finestra f;
    const ModelloClasse &m = f.pagina().modello();
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(f.ordine(), (QStringList{anna, bruno, nicolo, zoe}));
    const QSortFilterProxyModel &v = f.pagina().ordinato();
    // The rows show first; the facts due are counted after, a pupil at a time.
    QVERIFY(!f.pagina().dovutiContati());
    QCOMPARE(v.index(0, ModelloClasse::DaRipassare).data().toString(), QStringLiteral("…"));
    QCOMPARE(v.index(0, ModelloClasse::DaRipassare).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("conteggio in corso"));
    // QTRY_VERIFY keeps the event loop running until the counting finishes.
    QTRY_VERIFY(f.pagina().dovutiContati());
    // Collects the raw ruoloValore of every column of a row, so numbers and dates are compared as
    // values rather than as formatted text.
    auto valori = [&](int r) {
        QVariantList l;
        for (int c = 0; c < v.columnCount(); ++c)
            l << v.index(r, c).data(ruoloValore);
        return l;
    };
    // Due on 10 December: Anna's 7x8 (slow after fluent) and 6x7 (wrong) of 1 December; Bruno's 2+3,
    // wrong last; Nicolò's 7x8 and 6x7, back on 6 December.
    QCOMPARE(valori(0), (QVariantList{anna, 1, giorno(2026, 12, 1), 66.7, 4.0, QVariant(), QString(), 2}));
    QCOMPARE(valori(1),
             (QVariantList{bruno, 1, giorno(2026, 12, 5, 11), 30.0, 5.5, QVariant(), QStringLiteral("sì"), 1}));
    QCOMPARE(valori(2), (QVariantList{nicolo, 1, giorno(2026, 12, 5), 50.0, 3.5, QVariant(), QString(), 2}));
    QCOMPARE(v.index(1, ModelloClasse::DaRipassare).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("1 fatto da ripassare oggi"));
    // The displayed text uses a decimal comma and a " %" suffix, while the raw value is 66.7.
    QCOMPARE(v.index(0, ModelloClasse::Precisione).data().toString(), QStringLiteral("66,7 %"));
    QCOMPARE(v.index(1, ModelloClasse::Secondi).data().toString(), QStringLiteral("5,5"));
    QCOMPARE(v.index(1, ModelloClasse::Aiuto).data(Qt::AccessibleTextRole).toString(), QStringLiteral("serve aiuto"));
    // The label explaining when help is needed must name the 60% threshold.
    QVERIFY(f.finestra->findChild<QLabel *>(QStringLiteral("lblRegolaAiuto"))->text().contains(QStringLiteral("60%")));
}

// Accuracy is a fraction that is shown as a percentage rounded to one decimal, dropping a zero
// decimal: 0.85996 gives 85.996, which rounds to 86.0 and is shown as "86 %"; 0.6666 gives "66,7
// %".
void TestVisteRegistro::figuresRoundedToOneDecimal_data()
{
    QTest::addColumn<double>("precisione");
    QTest::addColumn<QString>("mostrata");
    QTest::newRow("whole") << 0.74 << QStringLiteral("74 %");
    QTest::newRow("whole once rounded") << 0.85996 << QStringLiteral("86 %");
    QTest::newRow("one decimal") << 0.6666 << QStringLiteral("66,7 %");
}

void TestVisteRegistro::figuresRoundedToOneDecimal()
{
    QFETCH(double, precisione);
    QFETCH(QString, mostrata);
    // A standalone model with a single row, with no window or register involved.
    ModelloClasse modello;
    RigaClasse riga;
    riga.alunno = QStringLiteral("Anna");
    riga.precisione = precisione;
    modello.imposta({riga});
    QCOMPARE(modello.index(0, ModelloClasse::Precisione).data().toString(), mostrata);
}

void TestVisteRegistro::classSorting_data()
{
    QTest::addColumn<int>("colonna");
    QTest::addColumn<Qt::SortOrder>("verso");
    QTest::addColumn<QStringList>("ordine");
    // 66.7 must come after 5.5 and 30: numbers, not texts.
    QTest::newRow("accuracy") << int(ModelloClasse::Precisione) << Qt::AscendingOrder
                              << QStringList{bruno, nicolo, anna, zoe};
    QTest::newRow("median seconds, slowest first")
        << int(ModelloClasse::Secondi) << Qt::DescendingOrder << QStringList{bruno, anna, nicolo, zoe};
    QTest::newRow("last practice") << int(ModelloClasse::Ultima) << Qt::AscendingOrder
                                   << QStringList{anna, nicolo, bruno, zoe};
    QTest::newRow("names, descending") << int(ModelloClasse::Alunno) << Qt::DescendingOrder
                                       << QStringList{zoe, nicolo, bruno, anna};
}

void TestVisteRegistro::classSorting()
{
    QFETCH(int, colonna);
    QFETCH(Qt::SortOrder, verso);
    QFETCH(QStringList, ordine);
    Finestra f;
    // Sorting goes through the table, so the proxy that ordine reads applies the chosen column and
    // direction.
    f.pagina().tabella()->sortByColumn(colonna, verso);
    QCOMPARE(f.ordine(), ordine);
}

void TestVisteRegistro::factCells_data()
{
    QTest::addColumn<QString>("alunno"); // empty: the class
    QTest::addColumn<int>("operazione"); // index in the grid's operation box
    QTest::addColumn<QPoint>("cella");   // column, row
    QTest::addColumn<QString>("testo");
    QTest::addColumn<CategoriaFatto>("categoria");
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QStringList>("inDifficolta");

    // 7x8 for the class: 2 s and 4 s (Anna), 6 s (Nicolò), 3 s (Zoe), 1 s (nobody) -> 3 of 5, median 3 s.
    QTest::newRow("class 7x8") << QString() << 0 << QPoint(7, 6) << "60%" << CategoriaFatto::Incerto
                               << "7 per 8: 3 risposte esatte su 5, 3 secondi. Sbagliato al primo tentativo da: "
                                  "Nicolò; bianchi"
                               << QStringList{nicolo};
    QTest::newRow("class 6x7") << QString() << 0 << QPoint(6, 5) << "50%" << CategoriaFatto::Incerto
                               << "6 per 7: 1 risposta esatta su 2, 3 secondi. Sbagliato al primo tentativo da: "
                                  "Anna \"la rossa\""
                               << QStringList{anna};
    QTest::newRow("class 1x1, never met") << QString() << 0 << QPoint(0, 0) << "" << CategoriaFatto::NessunDato
                                          << "1 per 1: nessuna risposta" << QStringList{};
    // Additions span the terms met: 2..3 by 3..4.
    QTest::newRow("class 2+3") << QString() << 2 << QPoint(0, 0) << "30%" << CategoriaFatto::Difficile
                               << "2 più 3: 3 risposte esatte su 10, 5,5 secondi. Sbagliato al primo tentativo da: "
                                  "Bruno"
                               << QStringList{bruno};
    QTest::newRow("class 3+4") << QString() << 2 << QPoint(1, 1) << "100%" << CategoriaFatto::Fluente
                               << "3 più 4: 1 risposta esatta su 1, 2 secondi" << QStringList{};
    QTest::newRow("class 2+4, never met") << QString() << 2 << QPoint(1, 0) << "" << CategoriaFatto::NessunDato
                                          << "2 più 4: nessuna risposta" << QStringList{};
    // Anna's own: right twice, once within 3 s -> right but slow.
    QTest::newRow("Anna 7x8") << anna << 0 << QPoint(7, 6) << "100%" << CategoriaFatto::Lento
                              << "7 per 8: 2 risposte esatte su 2, 3 secondi" << QStringList{};
    QTest::newRow("Anna 6x7") << anna << 0 << QPoint(6, 5) << "0%" << CategoriaFatto::Difficile
                              << "6 per 7: 0 risposte esatte su 1, 5 secondi. Sbagliato al primo tentativo da: "
                                 "Anna \"la rossa\""
                              << QStringList{anna};
    QTest::newRow("Zoe 7x8") << zoe << 0 << QPoint(7, 6) << "100%" << CategoriaFatto::Fluente
                             << "7 per 8: 1 risposta esatta su 1, 3 secondi" << QStringList{};
}

void TestVisteRegistro::factCells()
{
    QFETCH(QString, alunno);
    QFETCH(int, operazione);
    QFETCH(QPoint, cella);
    QFETCH(QString, testo);
    QFETCH(CategoriaFatto, categoria);
    QFETCH(QString, frase);
    QFETCH(QStringList, inDifficolta);
    Finestra f;
    GrigliaFatti *griglia = f.finestra->fatti();
    // An empty name tests the class grid on the facts tab; otherwise the pupil page shows that
    // pupil and its own grid is used.
    if (!alunno.isEmpty()) {
        f.finestra->alunno()->mostra(alunno);
        griglia = f.finestra->alunno()->griglia();
    }
    griglia->operazione()->setCurrentIndex(operazione);
    // QPoint holds column then row, so y is passed as the row and x as the column.
    const QModelIndex i = griglia->modello().index(cella.y(), cella.x());
    QVERIFY(i.isValid());
    QCOMPARE(i.data().toString(), testo);
    // The colour is compared through coloreCategoria, so the expectation follows the palette
    // rather than fixed colours.
    QCOMPARE(i.data(Qt::BackgroundRole).value<QColor>(), coloreCategoria(categoria));
    QCOMPARE(i.data(Qt::ToolTipRole).toString(), frase);
    // The tooltip and the accessible text carry the same sentence.
    QCOMPARE(i.data(Qt::AccessibleTextRole).toString(), frase);
    QCOMPARE(i.data(ruoloAlunniInDifficolta).toStringList(), inDifficolta);
    // What a screen reader gets from the table's cell.
    QAccessibleInterface *tabella = QAccessible::queryAccessibleInterface(griglia->tabella());
    QVERIFY(tabella && tabella->tableInterface());
    // The accessible table interface is asked for the same row and column, checking the sentence a
    // screen reader announces.
    QAccessibleInterface *casella = tabella->tableInterface()->cellAt(cella.y(), cella.x());
    QVERIFY(casella);
    QCOMPARE(casella->text(QAccessible::Name), frase);
    // A click on the cell lists the pupils under the grid.
    griglia->tabella()->setCurrentIndex(i);
    // Setting the current index and emitting clicked directly stands in for a mouse click; the
    // text under the grid must then equal the cell's sentence.
    Q_EMIT griglia->tabella()->clicked(i);
    QCOMPARE(griglia->alunniDellaCella(), frase);
}

void TestVisteRegistro::fluentThresholdFromTheSpinBox()
{
    Finestra f;
    f.finestra->alunno()->mostra(anna);
    GrigliaFatti *griglia = f.finestra->alunno()->griglia();
    // Anna's 7x8 cell starts slow under the default threshold, before the spin box is changed.
    const QModelIndex prima = griglia->modello().index(6, 7);
    QCOMPARE(prima.data(Qt::BackgroundRole).value<QColor>(), coloreCategoria(CategoriaFatto::Lento));
    // Within 4 s both of Anna's right answers count as fluent.
    griglia->soglia()->setValue(4);
    QCOMPARE(griglia->modello().index(6, 7).data(Qt::BackgroundRole).value<QColor>(),
             coloreCategoria(CategoriaFatto::Fluente));
}

void TestVisteRegistro::doubleClickOpensThePupil()
{
    Finestra f;
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    QTableView *tabella = f.pagina().tabella();
    // Row 2 of the name-sorted view is Nicolò, after Anna and Bruno.
    const QModelIndex nicoloRiga = f.pagina().ordinato().index(2, 0);
    const QPoint punto = tabella->visualRect(nicoloRiga).center();
    // A real double click is a click, then the double-click press.
    QTest::mouseClick(tabella->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(tabella->viewport(), Qt::LeftButton, {}, punto);
    QCOMPARE(f.finestra->schede()->currentWidget(), f.finestra->alunno());
    QCOMPARE(f.finestra->alunno()->alunno(), nicolo);
    const ModelloEsercitazioni &pratiche = f.finestra->alunno()->esercitazioni();
    QCOMPARE(pratiche.rowCount(), 1);
    QCOMPARE(pratiche.index(0, ModelloEsercitazioni::Precisione).data(ruoloValore).toDouble(), 50.0);
    // The chart: one practice, at 50% and 3.5 s.
    QChart *grafico = f.finestra->alunno()->grafico()->chart();
    // Two series in a fixed order: accuracy first, then time, each with one point for the single
    // practice.
    QCOMPARE(grafico->series().size(), 2);
    const auto *precisione = qobject_cast<QLineSeries *>(grafico->series().at(0));
    const auto *tempo = qobject_cast<QLineSeries *>(grafico->series().at(1));
    QVERIFY(precisione && tempo);
    QCOMPARE(precisione->points().size(), 1);
    QCOMPARE(precisione->points().at(0).y(), 50.0);
    QCOMPARE(tempo->points().at(0).y(), 3.5);
    // Enter on a practice opens its report lines.
    QTableView *elenco = f.finestra->alunno()->tabella();
    elenco->setFocus();
    elenco->setCurrentIndex(elenco->model()->index(0, 0));
    // Return on the selected practice must fill the report lines with Nicolò's lines joined by
    // newlines.
    QTest::keyClick(elenco, Qt::Key_Return);
    QCOMPARE(f.finestra->alunno()->righe()->toPlainText(), righeNicolo.join(QLatin1Char('\n')));
}

void TestVisteRegistro::viewExportsAsCsv()
{
    Finestra f;
    f.premi(QStringLiteral("cmdEsportaVista"));
    QFile file(f.fileCsv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected dates are formatted in the test, yyyy-MM-dd HH:mm, from the same helper that
    // builds the class data.
    const QString dataAnna = giorno(2026, 12, 1).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString dataBruno = giorno(2026, 12, 5, 11).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString dataNicolo = giorno(2026, 12, 5).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString dataZoe = giorno(2026, 12, 8).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The CSV uses decimal points where the screen uses commas, writes 4.0 as 4, and quotes names
    // holding a quote or a semicolon, doubling inner quotes.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             csv({QStringLiteral("Alunno,Esercitazioni,Ultima esercitazione,Esatte al primo tentativo (%),"
                                 "Secondi per risposta (mediana),Andamento 4 settimane (punti %),Serve aiuto,"
                                 "Fatti da ripassare oggi"),
                  QStringLiteral("\"Anna \"\"la rossa\"\"\",1,%1,66.7,4,,,2").arg(dataAnna),
                  QStringLiteral("Bruno,1,%1,30,5.5,,sì,1").arg(dataBruno),
                  QStringLiteral("\"Nicolò; bianchi\",1,%1,50,3.5,,,2").arg(dataNicolo),
                  QStringLiteral("Zoe,1,%1,100,2.5,,,2").arg(dataZoe)}));

    // The facts tab exports its grid: the share of right first answers, empty where nobody answered.
    f.finestra->schede()->setCurrentWidget(f.finestra->fatti());
    // Index 2 selects additions; the grid export has the column terms 3 and 4 as its header, then
    // one line per row term without a label, an empty field where nobody answered.
    f.finestra->fatti()->operazione()->setCurrentIndex(2);
    f.premi(QStringLiteral("cmdEsportaVista"));
    QFile fatti(f.fileCsv);
    QVERIFY(fatti.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(fatti.readAll()),
             csv({QStringLiteral("3,4"), QStringLiteral("30,"), QStringLiteral(",100")}));
}

void TestVisteRegistro::pupilExportKeepsEveryOperation()
{
    Finestra f;
    f.scegliAlunno(nicolo);
    f.premi(QStringLiteral("cmdEsportaAlunno"));
    QFile file(f.fileCsv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final CRLF, leaving the header and Nicolò's
    // two operations.
    const QStringList righe = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(righe.size(), 3);
    QVERIFY(righe.at(0).startsWith(QStringLiteral("Esercitazione,Data,Alunno,")));
    // Matched as a substring so that the leading practice and date fields need not be known; the
    // application name set by the menu test appears in the row.
    QVERIFY2(righe.at(1).contains(QStringLiteral(",\"Nicolò; bianchi\",MOLTIPLICAZIONI,7 x 8 = ?,7,x,8,0,0,6")),
             qPrintable(righe.at(1)));
    QVERIFY2(righe.at(2).endsWith(QStringLiteral(",6 x 7 = ?,6,x,7,0,1,1")), qPrintable(righe.at(2)));
}

namespace {
// A device that takes so many bytes and then refuses, as a full disk does.
class DispositivoPieno : public QIODevice
{
public:
    // The device opens itself write-only so that writes reach writeData, and it starts with spazio
    // bytes of room.
    explicit DispositivoPieno(qint64 spazio)
        : m_spazio(spazio)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // Reading is refused: the device only takes writes.
    qint64 readData(char *, qint64) override { return -1; }
    // A chunk larger than the room left is refused whole, with no partial write; otherwise the
    // room shrinks by the chunk's size. With 100 bytes, a 60-byte write succeeds and leaves 40,
    // and a following 50-byte write fails.
    qint64 writeData(const char *, qint64 quanti) override
    {
        if (quanti > m_spazio)
            return -1;
        m_spazio -= quanti;
        return quanti;
    }

private:
    qint64 m_spazio;
};
} // namespace

void TestVisteRegistro::aFailedExportLeavesNoHalfFile()
{
    Classe classe;
    QBuffer intera;
    intera.open(QIODevice::WriteOnly);
    // The same export into an unbounded buffer succeeds, so the failure below comes only from the
    // device running out of room.
    QVERIFY(scriviRisposteCsv(intera, *classe.registro, FiltroRisposte{}));
    // The header and the 18 operations of the class.
    QCOMPARE(intera.data().count("\r\n"), 19);

    DispositivoPieno pieno(100);
    // scriviRisposteCsv must report false once a write is refused.
    QVERIFY(!scriviRisposteCsv(pieno, *classe.registro, FiltroRisposte{}));

    // The teacher's earlier export stays as it was when a new one fails halfway.
    const QString percorso = QDir(classe.cartella.path()).filePath(QStringLiteral("dati.csv"));
    // The writer returns true only when all 9 bytes of "vecchio\r\n" (7 letters plus CR and LF)
    // are written, so this save succeeds and leaves the earlier export.
    QVERIFY(salvaFile(percorso, [](QIODevice &file) { return file.write("vecchio\r\n") == 9; }));
    QString errore;
    QVERIFY(!salvaFile(
        percorso, [](QIODevice &file) { return file.write("mezzo") == 5 && false; }, &errore));
    QFile letto(percorso);
    QVERIFY(letto.open(QIODevice::ReadOnly));
    QCOMPARE(letto.readAll(), QByteArray("vecchio\r\n"));
}

void TestVisteRegistro::boardShowsInitials()
{
    Finestra f;
    // Board mode is switched on through the window's check box.
    f.finestra->lavagna()->setChecked(true);
    const QSortFilterProxyModel &v = f.pagina().ordinato();
    QStringList mostrati;
    for (int r = 0; r < v.rowCount(); ++r)
        mostrati << v.index(r, 0).data().toString();
    // Each word gives an upper-case initial and a dot: Anna "la rossa" becomes "A. L. R." and
    // Nicolò; bianchi becomes "N. B.".
    QCOMPARE(
        mostrati,
        (QStringList{QStringLiteral("A. L. R."), QStringLiteral("B."), QStringLiteral("N. B."), QStringLiteral("Z.")}));
    QComboBox *scelta = f.finestra->alunno()->scelta();
    // No entry of the pupil combo box may show "ann" in any case, so the full names stay hidden
    // there too.
    for (int i = 0; i < scelta->count(); ++i)
        QVERIFY2(!scelta->itemText(i).contains(QStringLiteral("ann"), Qt::CaseInsensitive),
                 qPrintable(scelta->itemText(i)));
    // The facts grid's sentences also use the initials.
    QCOMPARE(f.finestra->fatti()->modello().index(6, 7).data(Qt::ToolTipRole).toString(),
             QStringLiteral("7 per 8: 3 risposte esatte su 5, 3 secondi. Sbagliato al primo tentativo da: N. B."));
    // Switched off, the names come back.
    f.finestra->lavagna()->setChecked(false);
    QCOMPARE(v.index(0, 0).data().toString(), anna);
}

void TestVisteRegistro::deletePupilOnlyAfterConfirmation()
{
    Finestra f;
    f.scegliAlunno(bruno);
    // A refused confirmation must be asked exactly once, name Bruno, and leave him in the register
    // and the table.
    f.risposta = false;
    f.premi(QStringLiteral("cmdCancellaAlunno"));
    QCOMPARE(f.domande.size(), 1);
    QVERIFY(f.domande.at(0).contains(bruno));
    QVERIFY(f.classe.registro->alunni().contains(bruno));
    QCOMPARE(f.pagina().modello().rowCount(), 4);

    f.risposta = true;
    f.premi(QStringLiteral("cmdCancellaAlunno"));
    QCOMPARE(f.domande.size(), 2);
    QVERIFY(!f.classe.registro->alunni().contains(bruno));
    QCOMPARE(f.ordine(), (QStringList{anna, nicolo, zoe}));
    // Bruno's additions leave the grid with him: only Zoe's 3+4 is left.
    f.finestra->fatti()->operazione()->setCurrentIndex(2);
    // The addition grid only spans terms that still have answers, so it shrinks to a single cell.
    QCOMPARE(f.finestra->fatti()->modello().rowCount(), 1);
    QCOMPARE(f.finestra->fatti()->modello().columnCount(), 1);
    // A completed deletion shows no message.
    QVERIFY(f.messages.texts.isEmpty());
}

void TestVisteRegistro::deleteOlderThanADate()
{
    Finestra f;
    f.giornoScelto = QDate(2026, 12, 5);
    f.risposta = false;
    // The date is asked before the confirmation; refusing the confirmation leaves all four rows.
    f.premi(QStringLiteral("cmdCancellaVecchi"));
    // 10 December 2026: the school year began on 1 September 2026.
    QCOMPARE(f.giornoProposto, QDate(2026, 9, 1));
    QCOMPARE(f.domande.size(), 1);
    QCOMPARE(f.pagina().modello().rowCount(), 4);
    f.risposta = true;
    f.premi(QStringLiteral("cmdCancellaVecchi"));
    // Anna's practice of 1 December goes, while Nicolò's of 5 December stays, so only practices
    // before the chosen day are removed.
    QCOMPARE(f.ordine(), (QStringList{bruno, nicolo, zoe}));
}

void TestVisteRegistro::renameAndMerge()
{
    Finestra f;
    f.scegliAlunno(zoe);
    // The typed name is trimmed and given an upper-case first letter with the rest in lower case:
    // "  zoe MARIA " becomes "Zoe maria".
    f.nomeScritto = QStringLiteral("  zoe MARIA ");
    f.premi(QStringLiteral("cmdRinomina"));
    QCOMPARE(f.ordine(), (QStringList{anna, bruno, nicolo, QStringLiteral("Zoe maria")}));

    // Nicolò's practice goes to Anna, typed as the register spells it or not.
    f.scegliAlunno(nicolo);
    // The target is typed in capitals and still matched to Anna; after the merge Anna's row counts
    // 2 practices and Nicolò's row is gone.
    f.nomeScritto = QStringLiteral("ANNA \"LA ROSSA\"");
    f.risposta = true;
    f.premi(QStringLiteral("cmdUnisci"));
    QCOMPARE(f.ordine(), (QStringList{anna, bruno, QStringLiteral("Zoe maria")}));
    QCOMPARE(f.pagina().ordinato().index(0, ModelloClasse::Esercitazioni).data(ruoloValore).toInt(), 2);

    // A new name already taken is refused with a sentence.
    f.scegliAlunno(bruno);
    f.nomeScritto = anna;
    f.premi(QStringLiteral("cmdRinomina"));
    // Exactly one message is shown, and Bruno keeps his name.
    QCOMPARE(f.messages.texts.size(), 1);
    QVERIFY(f.classe.registro->alunni().contains(bruno));
}

void TestVisteRegistro::everyControlNamed()
{
    Finestra f;
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    // Each tab is made current in turn, because hidden widgets are skipped and a tab's controls
    // only become visible while it is current.
    for (int scheda = 0; scheda < f.finestra->schede()->count(); ++scheda) {
        f.finestra->schede()->setCurrentIndex(scheda);
        for (QWidget *w : f.finestra->findChildren<QWidget *>()) {
            // A spin box's own line edit is read as part of the spin box.
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->inherits("QScrollBar")
                || (w->parentWidget() && w->parentWidget()->inherits("QAbstractSpinBox")))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            // On failure, the message gives the widget's class and its parent's class to locate
            // the unnamed control.
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(),
                     qPrintable(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                                + QString::fromLatin1(w->parentWidget()->metaObject()->className())));
        }
    }
}

void TestVisteRegistro::tabOrder_data()
{
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QStringList>("ordine");
    const QStringList pulsanti{"cmdEsportaVista",   "cmdStampa",   "cmdEsportaAlunno", "cmdCancellaAlunno",
                               "cmdCancellaVecchi", "cmdRinomina", "cmdUnisci",        "chkLavagna"};
    // Tab leaves a table at once: arrows move inside it.
    QTest::newRow("class") << 0 << QStringList{"chkLavagna", "qt_tabwidget_tabbar", "tblClasse"} + pulsanti;
    QTest::newRow("facts") << 1
                           << QStringList{"chkLavagna", "qt_tabwidget_tabbar", "cboOperazione", "spnSoglia", "tblFatti"}
            + pulsanti;
}

void TestVisteRegistro::tabOrder()
{
    QFETCH(int, scheda);
    QFETCH(QStringList, ordine);
    Finestra f;
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    // The window is activated so that QApplication::focusWidget reports the focus inside it.
    f.finestra->activateWindow();
    f.finestra->schede()->setCurrentIndex(scheda);
    f.finestra->lavagna()->setFocus();
    QStringList visti;
    for (int i = 0; i < ordine.size(); ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        // A spin box takes the focus in its own line edit.
        visti << (w->parentWidget()->inherits("QAbstractSpinBox") ? w->parentWidget() : w)->objectName();
        // Tab is sent to whichever widget holds the focus, so each step follows the window's own
        // tab chain.
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QCOMPARE(visti, ordine);
}

void TestVisteRegistro::printedSummary()
{
    Finestra f;
    // The clock's date and time appear in the printed title.
    f.clock.setDateText(QStringLiteral("10/12/26"), QStringLiteral("12:00"));
    f.premi(QStringLiteral("cmdStampa"));
    QCOMPARE(f.printers.jobs(), 1);
    const QList<RecordingPrinter::Page> &pagine = f.printers.printer().pages();
    QCOMPARE(pagine.size(), 1);
    // Finds the first text equal to primo, then collects every text on its y coordinate from there
    // on; texts earlier in the list on the same line are missed, so primo must be the line's first
    // text, and an unknown primo gives an empty list.
    auto riga = [&](const QString &primo) {
        QStringList testi;
        double y = -1;
        for (const RecordingPrinter::Text &t : pagine.at(0).texts) {
            if (t.text == primo)
                y = t.y;
            if (y >= 0 && t.y == y)
                testi << t.text;
        }
        return testi;
    };
    // An empty cell (no trend) prints nothing.
    QCOMPARE(riga(QStringLiteral("Registro di classe - 10/12/26 12:00")).size(), 1);
    // On paper the date is dd/MM/yyyy HH:mm, the accuracy has no decimal when whole, and the need
    // of help is marked with a bullet.
    QCOMPARE(riga(bruno),
             (QStringList{bruno, QStringLiteral("1"), QStringLiteral("05/12/2026 11:00"), QStringLiteral("30 %"),
                          QStringLiteral("5,5"), QStringLiteral("● sì")}));
    QVERIFY(f.messages.texts.isEmpty());
}

// As on every screen, Enter presses the focused button as Space does, and
// a held key presses it once.
void TestVisteRegistro::enterPressesTheFocusedButton()
{
    Finestra f;
    f.finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.finestra.get()));
    // The window must be active for key clicks to reach the focused button.
    QApplication::setActiveWindow(f.finestra.get());
    QVERIFY(QTest::qWaitForWindowActive(f.finestra.get()));
    auto *stampa = f.finestra->findChild<QPushButton *>(QStringLiteral("cmdStampa"));
    stampa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stampa, Qt::Key_Return);
    QCOMPARE(f.printers.jobs(), 1);
    // The keypad's Enter key counts as Return.
    QTest::keyClick(stampa, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.printers.jobs(), 2);
    // Holding Return adds a single print job.
    tieniPremuto(Qt::Key_Return, 4);
    QCOMPARE(f.printers.jobs(), 3);
    QTest::keyClick(stampa, Qt::Key_Space);
    QCOMPARE(f.printers.jobs(), 4);
}

void TestVisteRegistro::unusableRegisterSaysWhy()
{
    // A register whose folder is a file cannot open; two practices wait.
    QTemporaryDir cartella;
    const QString intralcio = QDir(cartella.path()).filePath(QStringLiteral("occupato"));
    QFile file(intralcio);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The register's path lies under a regular file, so its folder cannot be created and the
    // register is unusable.
    RegistroSqlite registro(QDir(intralcio).filePath(QStringLiteral("registro.sqlite")));
    QVERIFY(!registro.utilizzabile());
    // Practices are still accepted and counted as waiting.
    registro.salva(pratica(anna, giorno(2026, 12, 1), {operazione(QStringLiteral("x"), 2, 3, true, 1)}));
    registro.salva(pratica(zoe, giorno(2026, 12, 2), {operazione(QStringLiteral("x"), 2, 3, true, 1)}));
    QCOMPARE(registro.inAttesa(), 2);
    QVERIFY(!registro.messaggio().isEmpty());

    ManualClock clock;
    ScriptedRandom random{{0.0}};
    RecordingPrinterProvider printers;
    RecordingMessages messages;
    Services services{clock, random, printers, messages};
    FrmRegistro finestra(registro, services, [] { return adessoClasse; });
    finestra.setAttribute(Qt::WA_DeleteOnClose, false);
    finestra.show();
    // The fault text is the register's own message followed by the count of waiting practices.
    QCOMPARE(finestra.guasto(),
             registro.messaggio() + QStringLiteral(" 2 esercitazioni aspettano di essere scritte nel registro."));
    // With the register unusable, the window builds no class page and no table.
    QVERIFY(!finestra.classe());
    QVERIFY(!finestra.findChild<QTableView *>());
}

QTEST_MAIN(TestVisteRegistro)
#include "test_vistericlasse.moc"
