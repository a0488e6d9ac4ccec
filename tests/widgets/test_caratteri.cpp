// The screens' "Arial", looked up by fontconfig while the program starts, is
// the very font Qt picks when asked for "Arial": the start is quicker and
// every text looks as it did.

#include "platform/caratteri.h"
#include "widgets/aspetto.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

class TestCaratteri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stessoCarattereDiQt_data();
    void stessoCarattereDiQt();
    void arialMancanteCercatoUnaVolta();
};

void TestCaratteri::stessoCarattereDiQt_data()
{
    QTest::addColumn<double>("punti");
    QTest::addColumn<bool>("grassetto");
    QTest::newRow("cornice") << 8.25 << true;
    QTest::newRow("testo") << 12.0 << false;
    QTest::newRow("titolo") << 19.5 << true;
}

void TestCaratteri::stessoCarattereDiQt()
{
    QFETCH(double, punti);
    QFETCH(bool, grassetto);
    QFont chiesto(QStringLiteral("Arial"));
    chiesto.setPointSizeF(punti);
    chiesto.setBold(grassetto);

    static PreparazioneCaratteri preparazione;
    preparazione.attendi();
    const QFont schermo = fontArial(punti, grassetto);

    const QFontInfo atteso(chiesto), avuto(schermo);
    QCOMPARE(avuto.family(), atteso.family());
    QCOMPARE(avuto.styleName(), atteso.styleName());
    QCOMPARE(avuto.pointSizeF(), atteso.pointSizeF());
    const QString frase = QStringLiteral("Cambia gli obiettivi: 7 × 8 = ?");
    QCOMPARE(QFontMetricsF(schermo).horizontalAdvance(frase), QFontMetricsF(chiesto).horizontalAdvance(frase));
}

// Where Arial itself is not installed, the screens ask for the family that
// stands for it, or Qt would search every font for it again.
void TestCaratteri::arialMancanteCercatoUnaVolta()
{
    PreparazioneCaratteri preparazione;
    preparazione.attendi();
    if (QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive))
        QCOMPARE(famigliaArial(), QStringLiteral("Arial"));
    else
        QVERIFY2(famigliaArial() != QStringLiteral("Arial"), "Arial non installato, ma cercato come tale");
    QCOMPARE(fontArial(12).family(), famigliaArial());
}

QTEST_MAIN(TestCaratteri)
#include "test_caratteri.moc"
