// The proportional layout: controls recorded at their design places follow
// every change of the screen's size, fonts untouched.

#include "widgets/proportionallayout.h"

#include <QFrame>
#include <QLabel>
#include <QtTest>

namespace {

// A screen of 600 x 400 pixels (9000 x 6000 twips) with a label, a frame and
// a button inside the frame, an edge panel and a control placed by hand.
struct Screen
{
    QWidget screen;
    QLabel *label = new QLabel(QStringLiteral("7"), &screen);
    QFrame *frame = new QFrame(&screen);
    QLabel *inner = new QLabel(QStringLiteral("dentro"), frame);
    QWidget *curtain = new QWidget(&screen);
    QWidget *byHand = new QWidget(&screen);
    ProportionalLayout layout;

    Screen()
    {
        screen.resize(600, 400);
        placeTwips(label, 1500, 750, 3000, 1500);
        placeTwips(frame, 4500, 3000, 3000, 2250);
        placeTwips(inner, 300, 450, 1500, 750);
        placeTwips(curtain, 0, 0, 1500, 6000);
        placeTwips(byHand, 150, 150, 150, 150);
        QFont font = label->font();
        font.setPointSizeF(72);
        label->setFont(font);
        layout.record(&screen);
        layout.anchorLeft(curtain);
        layout.skip(byHand);
    }

    void resize(int w, int h)
    {
        screen.resize(w, h);
        layout.apply();
    }
};

} // namespace

class TestProportionalLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doubleSizeDoublesEverything();
    void controlInsideAFrameKeepsItsPlace();
    void backToTheFirstSize();
    void edgePanelsAndSkippedControls();
};

void TestProportionalLayout::doubleSizeDoublesEverything()
{
    Screen s;
    QCOMPARE(s.label->geometry(), QRect(100, 50, 200, 100));
    s.resize(1200, 800);
    QCOMPARE(s.label->geometry(), QRect(200, 100, 400, 200));
    QCOMPARE(s.frame->geometry(), QRect(600, 400, 400, 300));
    QCOMPARE(s.label->font().pointSizeF(), 72.0);
}

void TestProportionalLayout::controlInsideAFrameKeepsItsPlace()
{
    Screen s;
    s.resize(900, 500);
    // The frame grows 1.5 times across and 1.25 times down; the label inside keeps its share of it.
    QCOMPARE(s.frame->geometry(), QRect(450, 250, 300, 188));
    QCOMPARE(s.inner->geometry(), QRect(30, 38, 150, 63));
}

void TestProportionalLayout::backToTheFirstSize()
{
    Screen s;
    const QRect label = s.label->geometry();
    const QRect inner = s.inner->geometry();
    for (const QSize size : {QSize(1280, 770), QSize(333, 217), QSize(1, 1), QSize(600, 400)})
        s.resize(size.width(), size.height());
    QCOMPARE(s.label->geometry(), label);
    QCOMPARE(s.inner->geometry(), inner);
}

void TestProportionalLayout::edgePanelsAndSkippedControls()
{
    Screen s;
    s.byHand->setGeometry(500, 300, 40, 40);
    s.resize(1200, 500);
    // The curtain takes only the new width and keeps its edge and the full height.
    QCOMPARE(s.curtain->geometry(), QRect(0, 0, 200, 500));
    QCOMPARE(s.byHand->geometry(), QRect(500, 300, 40, 40));
}

QTEST_MAIN(TestProportionalLayout)
#include "test_proportionallayout.moc"
