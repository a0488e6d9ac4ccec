// The operation row read as one Italian sentence, for every pattern of every
// operation, before and after the pupil answers.

#include "model/frase.h"
#include "model/presentazione.h"
#include "model/stato.h"
#include "model/testi.h"

#include <QtTest>

// Registers Operazione with Qt's meta-type system so it can be the type of a column in the
// data-driven rows below, which QTest::addColumn<Operazione> requires.
Q_DECLARE_METATYPE(Operazione)

namespace {
// The operands as the generators leave them: the sums and pads the row needs.
StatoEsercitazione operandi(Operazione operazione, int a, int b)
{
    // The state is filled by hand rather than by a generator, so each row sees fixed operands and
    // its whole sentence can be written out in advance.
    StatoEsercitazione stato;
    // The presentation writes its log row into righeOperazioni at this index, as the other test
    // files check with slots 1 and 3, so one operation must already count as done.
    stato.operazioniEseguite = 1;
    stato.termine1 = a;
    stato.termine2 = b;
    // Only additions get their texts and sum here. The other operations leave every pad field at
    // its default, and their expected sentences show single blanks between numbers.
    if (operazione == Operazione::Addizione) {
        stato.somma = a + b;
        stato.testoTermine1 = N(a);
        stato.testoTermine2 = N(b);
        stato.testoSomma = N(a + b);
    }
    return stato;
}
} // namespace

// Data-driven QtTest cases: each slot ending in _data fills a table of named rows, and the slot
// with the same name minus that suffix runs once per row, fetching its columns by name with
// QFETCH.
class TestFrase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // a = 7, b = 12 for additions, a = 15, b = 8 for subtractions, a = 4, b = 6
    // for multiplications and divisions; nothing typed yet.
    void everyPattern_data()
    {
        // The modello column is the pattern number, 1 to 12. Patterns 1 to 6 hide a number, read
        // "quanto?", and patterns 7 to 12 hide the sign, read "quale segno?".
        QTest::addColumn<Operazione>("operazione");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("modello");
        QTest::addColumn<QString>("frase");
        // Short aliases keep each row on one line.
        const auto add = Operazione::Addizione;
        const auto sot = Operazione::Sottrazione;
        const auto mol = Operazione::Moltiplicazione;
        const auto div = Operazione::Divisione;
        // Worked case: 7 + 12 = 19, and pattern 1 hides the result, so "quanto?" stands last and
        // 19 never appears.
        QTest::newRow("add 1") << add << 7 << 12 << 1 << "7 più 12 uguale quanto?";
        QTest::newRow("add 2") << add << 7 << 12 << 2 << "quanto?, più 12 uguale 19";
        QTest::newRow("add 3") << add << 7 << 12 << 3 << "7 più quanto?, uguale 19";
        QTest::newRow("add 4") << add << 7 << 12 << 4 << "quanto?, uguale 7 più 12";
        QTest::newRow("add 5") << add << 7 << 12 << 5 << "19 uguale quanto?, più 12";
        QTest::newRow("add 6") << add << 7 << 12 << 6 << "19 uguale 12 più quanto?";
        // Patterns 7 to 9 compare the same sum with 19, 18 and 20, so the hidden sign differs from
        // row to row.
        QTest::newRow("add 7") << add << 7 << 12 << 7 << "7 più 12, quale segno?, 19";
        QTest::newRow("add 8") << add << 7 << 12 << 8 << "7 più 12, quale segno?, 18";
        QTest::newRow("add 9") << add << 7 << 12 << 9 << "7 più 12, quale segno?, 20";
        QTest::newRow("add 10") << add << 7 << 12 << 10 << "19, quale segno?, 7 più 12";
        QTest::newRow("add 11") << add << 7 << 12 << 11 << "20, quale segno?, 7 più 12";
        // Pattern 12 also swaps the operands, reading "12 più 7" against 18.
        QTest::newRow("add 12") << add << 7 << 12 << 12 << "18, quale segno?, 12 più 7";

        // Subtraction: 15 - 8 = 7. In pattern 2 the difference 7 becomes the subtrahend and the
        // hidden number is 15, since 15 - 7 = 8.
        QTest::newRow("sot 1") << sot << 15 << 8 << 1 << "15 meno 8 uguale quanto?";
        QTest::newRow("sot 2") << sot << 15 << 8 << 2 << "quanto?, meno 7 uguale 8";
        QTest::newRow("sot 3") << sot << 15 << 8 << 3 << "15 meno quanto?, uguale 7";
        QTest::newRow("sot 4") << sot << 15 << 8 << 4 << "quanto?, uguale 15 meno 8";
        QTest::newRow("sot 5") << sot << 15 << 8 << 5 << "7 uguale quanto?, meno 8";
        QTest::newRow("sot 6") << sot << 15 << 8 << 6 << "7 uguale 15 meno quanto?";
        QTest::newRow("sot 7") << sot << 15 << 8 << 7 << "15 meno 7, quale segno?, 8";
        QTest::newRow("sot 8") << sot << 15 << 8 << 8 << "15 meno 8, quale segno?, 8";
        QTest::newRow("sot 9") << sot << 15 << 8 << 9 << "15 meno 6, quale segno?, 8";
        QTest::newRow("sot 10") << sot << 15 << 8 << 10 << "7, quale segno?, 15 meno 8";
        QTest::newRow("sot 11") << sot << 15 << 8 << 11 << "8, quale segno?, 15 meno 8";
        QTest::newRow("sot 12") << sot << 15 << 8 << 12 << "6, quale segno?, 15 meno 8";

        // Multiplication: 4 x 6 = 24. Pattern 2 hides 6 and puts 4 after the sign, and pattern 11
        // swaps the factors and compares with 25.
        QTest::newRow("mol 1") << mol << 4 << 6 << 1 << "4 per 6 uguale quanto?";
        QTest::newRow("mol 2") << mol << 4 << 6 << 2 << "quanto?, per 4 uguale 24";
        QTest::newRow("mol 3") << mol << 4 << 6 << 3 << "4 per quanto?, uguale 24";
        QTest::newRow("mol 4") << mol << 4 << 6 << 4 << "24 uguale quanto?, per 6";
        QTest::newRow("mol 5") << mol << 4 << 6 << 5 << "24 uguale 6 per quanto?";
        QTest::newRow("mol 6") << mol << 4 << 6 << 6 << "quanto?, uguale 4 per 6";
        QTest::newRow("mol 7") << mol << 4 << 6 << 7 << "4 per 6, quale segno?, 24";
        QTest::newRow("mol 8") << mol << 4 << 6 << 8 << "4 per 6, quale segno?, 23";
        QTest::newRow("mol 9") << mol << 4 << 6 << 9 << "3 per 6, quale segno?, 24";
        QTest::newRow("mol 10") << mol << 4 << 6 << 10 << "24, quale segno?, 4 per 6";
        QTest::newRow("mol 11") << mol << 4 << 6 << 11 << "25, quale segno?, 6 per 4";
        QTest::newRow("mol 12") << mol << 4 << 6 << 12 << "23, quale segno?, 4 per 6";

        // Division uses the same a = 4 and b = 6: the dividend is their product 24, the divisor is
        // b, and the quotient is a, so the row reads "24 diviso 6 uguale quanto?".
        QTest::newRow("div 1") << div << 4 << 6 << 1 << "24 diviso 6 uguale quanto?";
        QTest::newRow("div 2") << div << 4 << 6 << 2 << "quanto?, diviso 4 uguale 6";
        QTest::newRow("div 3") << div << 4 << 6 << 3 << "24 diviso quanto?, uguale 6";
        QTest::newRow("div 4") << div << 4 << 6 << 4 << "quanto?, uguale 24 diviso 6";
        QTest::newRow("div 5") << div << 4 << 6 << 5 << "4 uguale quanto?, diviso 6";
        QTest::newRow("div 6") << div << 4 << 6 << 6 << "4 uguale 24 diviso quanto?";
        QTest::newRow("div 7") << div << 4 << 6 << 7 << "24 diviso 4, quale segno?, 6";
        // Patterns 8 and 9 compare 24 diviso 4, which is 6, with 5 and 7.
        QTest::newRow("div 8") << div << 4 << 6 << 8 << "24 diviso 4, quale segno?, 5";
        QTest::newRow("div 9") << div << 4 << 6 << 9 << "24 diviso 4, quale segno?, 7";
        QTest::newRow("div 10") << div << 4 << 6 << 10 << "4, quale segno?, 24 diviso 6";
        QTest::newRow("div 11") << div << 4 << 6 << 11 << "5, quale segno?, 24 diviso 6";
        QTest::newRow("div 12") << div << 4 << 6 << 12 << "3, quale segno?, 24 diviso 6";

        // The examples pupils meet first.
        QTest::newRow("6 x 3") << mol << 6 << 3 << 1 << "6 per 3 uguale quanto?";
        // As in the rows above, a = 4 and b = 6 make the sentence "24 diviso 6". The operands
        // given are the quotient and the divisor, not the first two numbers read.
        QTest::newRow("24 : 6") << div << 4 << 6 << 1 << "24 diviso 6 uguale quanto?";
    }
    // Runs once per row of everyPattern_data: it presents the chosen pattern on fixed operands and
    // reads the row as a sentence, first with no answer and then with "?".
    void everyPattern()
    {
        QFETCH(Operazione, operazione);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, modello);
        QFETCH(QString, frase);
        // Not const, because presentaModello writes into the state: the pattern, the expected
        // answer and the log row, as test_presentazione checks.
        StatoEsercitazione stato = operandi(operazione, a, b);
        const Presentazione p = presentaModello(operazione, modello, stato);
        // With no answer given, the hidden place is read as "quanto?" or "quale segno?".
        QCOMPARE(fraseDellaRiga(p), frase);
        // "?" in the hidden place, as the screen shows it, reads the same as nothing.
        QCOMPARE(fraseDellaRiga(p, QStringLiteral("?")), frase);
    }

    // What the pupil typed or chose stands in the hidden place, in words for a sign.
    void withAnAnswer_data()
    {
        // The risposta column holds what the pupil typed, or the sign chosen, exactly as given to
        // fraseDellaRiga.
        QTest::addColumn<Operazione>("operazione");
        QTest::addColumn<int>("modello");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("frase");
        const auto add = Operazione::Addizione;
        const auto sot = Operazione::Sottrazione;
        const auto mol = Operazione::Moltiplicazione;
        const auto div = Operazione::Divisione;
        // A partial answer stands in the sentence as typed. It is not checked against 24 here.
        QTest::newRow("first digit") << mol << 1 << "2"
                                     << "4 per 6 uguale 2";
        QTest::newRow("whole number") << mol << 1 << "24"
                                      << "4 per 6 uguale 24";
        // The leading blank, as in the stored expected answer " 24" for this pattern, is dropped
        // from the sentence.
        QTest::newRow("S form") << mol << 1 << " 24"
                                << "4 per 6 uguale 24";
        QTest::newRow("left place") << add << 2 << "7"
                                    << "7 più 12 uguale 19";
        QTest::newRow("middle place") << div << 3 << "6"
                                      << "24 diviso 6 uguale 6";
        // A chosen sign is spelled out in words in the hidden place: 15 meno 7 "uguale" 8.
        QTest::newRow("equals") << sot << 7 << "="
                                << "15 meno 7 uguale 8";
        // The sentence reads the chosen sign whether or not it is right for 15 - 8 against 8.
        QTest::newRow("less than") << sot << 8 << "<"
                                   << "15 meno 8 minore di 8";
        // Pattern 11 puts the compared number first, so the sign's words fall between 25 and "6
        // per 4".
        QTest::newRow("greater than, sign on the left") << mol << 11 << ">"
                                                        << "25 maggiore di 6 per 4";
    }
    void withAnAnswer()
    {
        QFETCH(Operazione, operazione);
        QFETCH(int, modello);
        QFETCH(QString, risposta);
        QFETCH(QString, frase);
        // The operands match the rows of everyPattern_data: 7 and 12 for additions, 15 and 8 for
        // subtractions, 4 and 6 otherwise.
        const bool addizione = operazione == Operazione::Addizione;
        const bool sottrazione = operazione == Operazione::Sottrazione;
        StatoEsercitazione stato = operandi(operazione,
                                            addizione         ? 7
                                                : sottrazione ? 15
                                                              : 4,
                                            addizione         ? 12
                                                : sottrazione ? 8
                                                              : 6);
        // The answer replaces the hidden place. Everything else in the sentence comes from the
        // presentation, as in everyPattern.
        QCOMPARE(fraseDellaRiga(presentaModello(operazione, modello, stato), risposta), frase);
    }

    // Maps each sign on the row to its Italian words. The "unknown" row expects a sign with no
    // mapping to come back unchanged.
    void signsInWords_data()
    {
        QTest::addColumn<QString>("segno");
        QTest::addColumn<QString>("parole");
        QTest::newRow("+") << "+"
                           << "più";
        QTest::newRow("-") << "-"
                           << "meno";
        QTest::newRow("x") << "x"
                           << "per";
        QTest::newRow(":") << ":"
                           << "diviso";
        QTest::newRow("=") << "="
                           << "uguale";
        QTest::newRow("<") << "<"
                           << "minore di";
        QTest::newRow(">") << ">"
                           << "maggiore di";
        QTest::newRow("unknown") << "!"
                                 << "!";
    }
    void signsInWords()
    {
        QFETCH(QString, segno);
        QFETCH(QString, parole);
        QCOMPARE(segnoInParole(segno), parole);
    }

    // The row in plain text, as the class register keeps it.
    void rowAsText_data()
    {
        // testoDellaRiga gives the symbolic row with single blanks and "?" in the hidden place,
        // for both number patterns and sign patterns.
        QTest::addColumn<Operazione>("operazione");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("modello");
        QTest::addColumn<QString>("testo");
        const auto add = Operazione::Addizione;
        const auto sot = Operazione::Sottrazione;
        const auto mol = Operazione::Moltiplicazione;
        QTest::newRow("add 1") << add << 7 << 12 << 1 << "7 + 12 = ?";
        QTest::newRow("add 2") << add << 7 << 12 << 2 << "? + 12 = 19";
        QTest::newRow("add 4") << add << 7 << 12 << 4 << "? = 7 + 12";
        QTest::newRow("add 7") << add << 7 << 12 << 7 << "7 + 12 ? 19";
        QTest::newRow("add 10") << add << 7 << 12 << 10 << "19 ? 7 + 12";
        QTest::newRow("sot 1") << sot << 15 << 8 << 1 << "15 - 8 = ?";
        // Here operandi sets no product for multiplication, yet the row shows 56 = 7 x 8, so the
        // product is derived from the operands.
        QTest::newRow("mol 1") << mol << 7 << 8 << 1 << "7 x 8 = ?";
        QTest::newRow("mol 3") << mol << 7 << 8 << 3 << "7 x ? = 56";
    }
    void rowAsText()
    {
        QFETCH(Operazione, operazione);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, modello);
        QFETCH(QString, testo);
        StatoEsercitazione stato = operandi(operazione, a, b);
        // The row comes straight from presentaModello, with no answer involved.
        QCOMPARE(testoDellaRiga(presentaModello(operazione, modello, stato)), testo);
    }
};

QTEST_GUILESS_MAIN(TestFrase)
#include "test_frase.moc"
