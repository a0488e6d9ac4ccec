// Texts that would not fit their control at the designed size are drawn
// smaller, just enough, and grow back when there is room: judged on the
// pixels the controls paint.

#include "widgets/aspetto.h"
#include "widgets/fittingtext.h"
#include "widgets/selectionbutton.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QtTest>
#include <cmath>

namespace {

const QColor inchiostro(0, 0, 192);
const QColor carta(255, 255, 255);
const QString lunga = QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE");

// The rectangle holding every pixel of w close to the colour, in w's coordinates.
QRect inchiostroDi(QWidget *w, const QColor &colore)
{
    const QImage immagine = w->grab().toImage();
    QRect trovato;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            const QColor c = immagine.pixelColor(x, y);
            if (qAbs(c.red() - colore.red()) < 60 && qAbs(c.green() - colore.green()) < 60
                && qAbs(c.blue() - colore.blue()) < 60)
                trovato |= QRect(x, y, 1, 1);
        }
    }
    return trovato;
}

template <typename Label>
Label *etichettaSu(QWidget &finestra, const QString &testo, const QRect &posto, Qt::Alignment allineamento,
                   bool aCapo = false)
{
    auto *label = new Label(testo, &finestra);
    label->setFont(fontArial(18));
    label->setAlignment(allineamento);
    label->setWordWrap(aCapo);
    setTextColour(label, inchiostro);
    setBackgroundColour(label, carta);
    label->setGeometry(posto);
    return label;
}

bool mostra(QWidget &finestra)
{
    finestra.resize(700, 300);
    finestra.show();
    return QTest::qWaitForWindowExposed(&finestra);
}

} // namespace

class TestFittingText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void justSmallEnough_data();
    void justSmallEnough();
    void overhangingInkKeepsItsSize_data();
    void overhangingInkKeepsItsSize();
    void longLineDrawnWhole();
    void wrappedTextDrawnWhole();
    void growsBackWithRoomAndShortText();
    void buttonCaptionDrawnWhole();
};

void TestFittingText::justSmallEnough_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<bool>("rimpicciolito");
    QTest::newRow("fits") << QStringLiteral("Avanti") << 200 << false;
    QTest::newRow("a little too wide") << QStringLiteral("3. Calcolo del risultato o di un termine") << 300 << true;
    QTest::newRow("far too wide") << lunga << 250 << true;
}

// The designed size where the text fits; else a size at which it fits and a
// quarter point more would not.
void TestFittingText::justSmallEnough()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(bool, rimpicciolito);
    const QFont progetto = fontArial(13.5);
    const QFont f = fittingFont(progetto, QSize(larghezza, 60), Qt::AlignCenter, testo);
    QCOMPARE(f.pointSizeF() < progetto.pointSizeF(), rimpicciolito);
    QCOMPARE(f.family(), progetto.family());
    QCOMPARE(f.bold(), progetto.bold());
    QVERIFY(QFontMetricsF(f).horizontalAdvance(testo) <= larghezza);
    if (rimpicciolito) {
        QFont piuGrande = f;
        piuGrande.setPointSizeF(f.pointSizeF() + 0.25);
        QVERIFY(QFontMetricsF(piuGrande).horizontalAdvance(testo) > larghezza);
    }
}

void TestFittingText::overhangingInkKeepsItsSize_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("allineamento");
    QTest::addColumn<int>("margine"); // pixels beside the text's advance; negative: too narrow
    QTest::addColumn<bool>("rimpicciolito");
    const int sinistra = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int destra = int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("j left of its advance") << QStringLiteral("jolly") << sinistra << 1 << false;
    QTest::newRow("f right of its advance") << QStringLiteral("staff") << destra << 1 << false;
    QTest::newRow("j, box too narrow") << QStringLiteral("jolly") << sinistra << -3 << true;
    QTest::newRow("f, box too narrow") << QStringLiteral("staff") << destra << -3 << true;
}

// A glyph whose ink stands out of its advance ("j" at the left, "f" at the
// right) fits where its advance does: the label paints it as a plain label
// with the same box does, at the designed size. Only a box narrower than the
// advance makes it smaller.
void TestFittingText::overhangingInkKeepsItsSize()
{
    QFETCH(QString, testo);
    QFETCH(int, allineamento);
    QFETCH(int, margine);
    QFETCH(bool, rimpicciolito);
    const QFontMetricsF metriche(fontArial(18));
    const QRectF inchiostroProgetto = metriche.tightBoundingRect(testo);
    const double avanzamento = metriche.horizontalAdvance(testo);
    QVERIFY2(inchiostroProgetto.left() < 0 || inchiostroProgetto.right() > avanzamento,
             "the ink stands out of the advance");
    const int larghezza = int(std::ceil(avanzamento)) + margine;

    QWidget finestra;
    const auto allineato = Qt::Alignment(allineamento);
    auto *adattata = etichettaSu<FittingLabel>(finestra, testo, QRect(10, 0, larghezza, 40), allineato);
    auto *semplice = etichettaSu<QLabel>(finestra, testo, QRect(10, 100, larghezza, 40), allineato);
    QVERIFY(mostra(finestra));

    const QImage disegnata = adattata->grab().toImage();
    if (!rimpicciolito) {
        QCOMPARE(disegnata, semplice->grab().toImage());
        QVERIFY(!inchiostroDi(adattata, inchiostro).isEmpty());
        return;
    }
    QVERIFY(disegnata != semplice->grab().toImage());
    const QRect disegnato = inchiostroDi(adattata, inchiostro);
    QVERIFY(!disegnato.isEmpty());
    // Smaller, but only just: a quarter point more would be wider than the box.
    const QFont f = adattata->drawnFont();
    QVERIFY(f.pointSizeF() < 18 && f.pointSizeF() > 14);
    QFont piuGrande = f;
    piuGrande.setPointSizeF(f.pointSizeF() + 0.25);
    QVERIFY(QFontMetricsF(piuGrande).horizontalAdvance(testo) > larghezza);
}

// A line too long for its label: a plain label cuts it at the edge, a fitting
// label draws it whole, clear of both edges.
void TestFittingText::longLineDrawnWhole()
{
    QWidget finestra;
    const Qt::Alignment sinistra = Qt::AlignLeft | Qt::AlignVCenter;
    auto *semplice = etichettaSu<QLabel>(finestra, lunga, QRect(0, 0, 400, 40), sinistra);
    auto *adattata = etichettaSu<FittingLabel>(finestra, lunga, QRect(0, 100, 400, 40), sinistra);
    QVERIFY(mostra(finestra));

    QCOMPARE(inchiostroDi(semplice, inchiostro).right(), semplice->width() - 1);
    const QRect disegnato = inchiostroDi(adattata, inchiostro);
    QVERIFY(!disegnato.isEmpty());
    QVERIFY2(disegnato.right() < adattata->width() - 1 && disegnato.left() > 0,
             qPrintable(QString::number(disegnato.right())));
    QVERIFY(adattata->drawnFont().pointSizeF() < 18);
    QCOMPARE(adattata->font().pointSizeF(), 18.0);
}

// A wrapped text taller than its box, which a plain label cuts at the
// bottom: a fitting label draws all of it, still wrapped, as a plain label
// with room enough draws it in that font.
void TestFittingText::wrappedTextDrawnWhole()
{
    QWidget finestra;
    const QString testo = QStringLiteral("con 19 risposte esatte su 20 richieste e un tempo di 5999 secondi");
    const Qt::Alignment alto = Qt::AlignLeft | Qt::AlignTop;
    auto *adattata = etichettaSu<FittingLabel>(finestra, testo, QRect(0, 0, 200, 60), alto, true);
    auto *progetto = etichettaSu<QLabel>(finestra, testo, QRect(220, 0, 200, 290), alto, true);
    auto *campione = etichettaSu<QLabel>(finestra, testo, QRect(440, 0, 200, 290), alto, true);
    QVERIFY(mostra(finestra));
    campione->setFont(adattata->drawnFont());

    // At the designed size the text needs more than the 60 pixels.
    QVERIFY(inchiostroDi(progetto, inchiostro).bottom() >= 60);
    const QRect disegnato = inchiostroDi(adattata, inchiostro);
    QVERIFY(disegnato.bottom() < adattata->height() - 1);
    QCOMPARE(disegnato, inchiostroDi(campione, inchiostro));
    // Still on more than one line: the wrap is kept, not traded for a tiny single line.
    QVERIFY(disegnato.height() > 2 * QFontMetricsF(adattata->drawnFont()).ascent());
}

// The same label at its designed size again once its text is short or its
// box wide enough.
void TestFittingText::growsBackWithRoomAndShortText()
{
    QWidget finestra;
    auto *label = etichettaSu<FittingLabel>(finestra, lunga, QRect(0, 0, 300, 40), Qt::AlignCenter);
    QVERIFY(mostra(finestra));
    QVERIFY(label->drawnFont().pointSizeF() < 18);

    label->setText(QStringLiteral("OTTIMO"));
    QCOMPARE(label->drawnFont(), label->font());
    label->setText(lunga);
    QVERIFY(label->drawnFont().pointSizeF() < 18);
    label->resize(690, 40);
    QCOMPARE(label->drawnFont(), label->font());
    QCOMPARE(inchiostroDi(label, inchiostro).height(),
             QRect(QFontMetricsF(label->font()).tightBoundingRect(lunga).toAlignedRect()).height());
}

// A selection button's caption that is wider than the button stays inside its
// border; a plain push button's runs over it.
void TestFittingText::buttonCaptionDrawnWhole()
{
    QWidget finestra;
    const QString didascalia = QStringLiteral("3. Calcolo del risultato o di un termine");
    auto *semplice = new QPushButton(didascalia, &finestra);
    auto *scelta = new SelectionButton(didascalia, &finestra);
    for (QPushButton *b : {semplice, static_cast<QPushButton *>(scelta)}) {
        b->setFont(fontArial(13.5));
        b->setStyleSheet(
            QStringLiteral("QPushButton { background-color: #ffe0c0; color: #0000c0; border: 2px outset #a0a0a0; }"));
    }
    semplice->setGeometry(0, 0, 260, 70);
    scelta->setGeometry(300, 0, 260, 70);
    QVERIFY(mostra(finestra));

    // Inside the 2-pixel border: the plain button's caption is cut at it.
    const QRect dentro = scelta->rect().adjusted(2, 2, -2, -2);
    const QRect tagliato = inchiostroDi(semplice, inchiostro);
    QVERIFY2(tagliato.left() <= dentro.left() || tagliato.right() >= dentro.right(),
             qPrintable(QString::number(tagliato.left())));
    const QRect disegnato = inchiostroDi(scelta, inchiostro);
    QVERIFY(!disegnato.isEmpty());
    QVERIFY2(disegnato.left() > dentro.left() && disegnato.right() < dentro.right(),
             qPrintable(QString::number(disegnato.left())));
    QVERIFY(scelta->drawnFont().pointSizeF() < 13.5);
    QCOMPARE(scelta->font().pointSizeF(), 13.5);

    // Room enough: the designed size.
    scelta->setText(QStringLiteral("Avanti"));
    QCOMPARE(scelta->drawnFont(), scelta->font());
}

QTEST_MAIN(TestFittingText)
#include "test_fittingtext.moc"
