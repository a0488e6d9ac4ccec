// The selection button on its own: acting on the press of any mouse button,
// never staying down, the focus colours, unreachable when disabled, Space and
// Enter, the markers of a choice group, and taps on a touch screen.

#include "support/didascalia.h"
#include "support/tocco.h"
#include "widgets/selectionbutton.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with a frame holding a group of three buttons and their markers.
struct Panel
{
    SelectionGroup group;
    QWidget window;
    QFrame *frame = new QFrame(&window);
    QList<SelectionButton *> buttons;
    QList<QLabel *> markers;

    explicit Panel(int reactions)
        : group(nullptr, reactions)
    {
        window.resize(420, 200);
        frame->setGeometry(0, 0, 420, 200);
        for (int i = 0; i < 3; ++i) {
            auto *b = new SelectionButton(QStringLiteral("Tasto %1").arg(i), frame);
            b->setGeometry(10 + 130 * i, 20, 120, 60);
            group.add(b, i);
            buttons.append(b);
            auto *m = new QLabel(frame);
            m->setGeometry(10 + 130 * i, 90, 120, 10);
            markers.append(m);
        }
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

const QColor markerRest(255, 255, 192);
const QColor markerChosen(255, 0, 0);
const QColor textRest(0, 0, 192);
const QColor textChosen(255, 0, 0);

} // namespace

class TestSelectionButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anyMouseButtonActsOnPress_data();
    void anyMouseButtonActsOnPress();
    void dragOffAfterPressStillCounts();
    void disabledDoesNotReact();
    void focusColours();
    void switchedOffButtonLooksGrey();
    void switchedOffLookWhateverTheOrder_data();
    void switchedOffLookWhateverTheOrder();
    void keypadReleaseKeepsFocusColourOnlyWithFocus();
    void spaceActsOnTheFocusedButton();
    void enterLeftToTheScreen();
    void choiceGroupMarksOneChoice();
    void groupGoneBeforeItsButtons();
    void tapActsOnceOnTouchDown();
    void tapSlidingOffActsOnce();
    void twoFingersActOnce_data();
    void twoFingersActOnce();
    void tapOnDisabledDoesNothing();
};

void TestSelectionButton::anyMouseButtonActsOnPress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestSelectionButton::anyMouseButtonActsOnPress()
{
    QFETCH(Qt::MouseButton, button);
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    QSignalSpy released(&p.group, &SelectionGroup::released);

    QTest::mousePress(p.buttons[2], button);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 2);
    QCOMPARE(released.count(), 0);
    QVERIFY(!p.buttons[2]->isDown());

    QTest::mouseRelease(p.buttons[2], button);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
    QVERIFY(!p.buttons[2]->isDown());
}

void TestSelectionButton::dragOffAfterPressStillCounts()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);

    QTest::mousePress(p.buttons[0], Qt::LeftButton);
    QTest::mouseMove(p.buttons[1]);
    QTest::mouseRelease(p.buttons[0], Qt::LeftButton, {}, QPoint(300, 150));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 0);
    QVERIFY(!p.buttons[0]->isDown());
}

void TestSelectionButton::disabledDoesNotReact()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);

    p.buttons[1]->setEnabled(false);
    QTest::mouseClick(p.buttons[1], Qt::LeftButton);
    p.buttons[1]->press();
    QCOMPARE(pressed.count(), 0);

    // A disabled frame makes its buttons unreachable, by mouse and by the keyboard.
    p.buttons[1]->setEnabled(true);
    p.frame->setEnabled(false);
    QTest::mouseClick(p.buttons[0], Qt::RightButton);
    QTest::keyClick(p.buttons[0], Qt::Key_Space);
    p.buttons[0]->press();
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!p.buttons[0]->hasFocus());

    p.frame->setEnabled(true);
    QTest::mouseClick(p.buttons[0], Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
}

// A key switched off by itself greys its caption; a key inside a switched-off
// frame keeps its look.
void TestSelectionButton::switchedOffButtonLooksGrey()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    SelectionButton *b = p.buttons[2];
    b->setTextColour(textChosen);
    QVERIFY(showsTextColour(b));

    b->setEnabled(false);
    QVERIFY(!showsTextColour(b));

    b->setEnabled(true);
    p.frame->setEnabled(false);
    QVERIFY(showsTextColour(b));

    p.frame->setEnabled(true);
    QVERIFY(showsTextColour(b));
}

void TestSelectionButton::switchedOffLookWhateverTheOrder_data()
{
    // Steps on the frame (F) and on the button (B): - switches off, + on.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("grey");
    QTest::newRow("frame off, button off, frame on") << QStringList{"F-", "B-", "F+"} << true;
    QTest::newRow("button off, frame off, frame on") << QStringList{"B-", "F-", "F+"} << true;
    QTest::newRow("frame off, button off") << QStringList{"F-", "B-"} << true;
    QTest::newRow("button off, frame off") << QStringList{"B-", "F-"} << true;
    QTest::newRow("frame off, button off and on again") << QStringList{"F-", "B-", "B+"} << false;
    QTest::newRow("frame off, button off and on, frame on") << QStringList{"F-", "B-", "B+", "F+"} << false;
    QTest::newRow("button off, frame off, button on") << QStringList{"B-", "F-", "B+"} << false;
}

// A button switched off by itself looks so whenever it is drawn, in whatever
// order it and its frame were switched; Qt tells it of no change while its
// frame is off, nor when the frame comes back.
void TestSelectionButton::switchedOffLookWhateverTheOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, grey);
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    SelectionButton *b = p.buttons[1];
    b->setTextColour(textChosen);
    QVERIFY(showsTextColour(b));
    for (const QString &step : std::as_const(steps)) {
        QWidget *target = step.startsWith(QLatin1Char('F')) ? static_cast<QWidget *>(p.frame) : b;
        target->setEnabled(step.endsWith(QLatin1Char('+')));
        // Drawn after every step, as a screen would be.
        b->grab();
    }
    QCOMPARE(showsTextColour(b), !grey);
}

void TestSelectionButton::focusColours()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy gained(&p.group, &SelectionGroup::focusGained);
    QSignalSpy lost(&p.group, &SelectionGroup::focusLost);

    p.buttons[1]->setFocus(Qt::TabFocusReason);
    QCOMPARE(p.buttons[1]->background(), SelectionButton::focusColour);
    QVERIFY(!p.buttons[1]->isDown());
    QCOMPARE(gained.count(), 1);
    QCOMPARE(gained.at(0).at(0).toInt(), 1);
    gained.clear();
    lost.clear();

    // The focus keys move the colour; the button left behind is back at rest.
    QTest::keyClick(p.buttons[1], Qt::Key_Tab);
    QVERIFY(p.buttons[2]->hasFocus());
    QCOMPARE(p.buttons[2]->background(), SelectionButton::focusColour);
    QCOMPARE(p.buttons[1]->background(), SelectionButton::restColour);
    QCOMPARE(p.buttons[0]->background(), SelectionButton::restColour);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.at(0).at(0).toInt(), 1);
    QCOMPARE(gained.count(), 1);
    QCOMPARE(gained.at(0).at(0).toInt(), 2);

    // A group that shows no focus keeps the rest colour.
    Panel plain(0);
    QVERIFY(plain.show());
    plain.buttons[2]->setFocus(Qt::TabFocusReason);
    QVERIFY(plain.buttons[2]->hasFocus());
    QCOMPARE(plain.buttons[2]->background(), SelectionButton::restColour);
}

void TestSelectionButton::keypadReleaseKeepsFocusColourOnlyWithFocus()
{
    Panel p(SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour);
    QVERIFY(p.show());

    QTest::mouseClick(p.buttons[1], Qt::LeftButton);
    QVERIFY(p.buttons[1]->hasFocus());
    QCOMPARE(p.buttons[1]->background(), SelectionButton::focusColour);

    // A key whose action hands the focus to another key is not left coloured on release.
    QObject::connect(&p.group, &SelectionGroup::pressed, &p.group, [&p](int index) {
        if (index == 2)
            p.buttons[0]->setFocus(Qt::OtherFocusReason);
    });
    QTest::mouseClick(p.buttons[2], Qt::LeftButton);
    QVERIFY(p.buttons[0]->hasFocus());
    QCOMPARE(p.buttons[2]->background(), SelectionButton::restColour);
    QCOMPARE(p.buttons[1]->background(), SelectionButton::restColour);
    QCOMPARE(p.buttons[0]->background(), SelectionButton::focusColour);
}

void TestSelectionButton::spaceActsOnTheFocusedButton()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);

    p.buttons[2]->setFocus(Qt::TabFocusReason);
    QTest::keyPress(p.buttons[2], Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 2);
    QVERIFY(!p.buttons[2]->isDown());
    QTest::keyRelease(p.buttons[2], Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(!p.buttons[2]->isDown());

    // Enter presses it too, the keypad's Enter as well.
    QTest::keyClick(p.buttons[2], Qt::Key_Return);
    QCOMPARE(pressed.count(), 2);
    QTest::keyClick(p.buttons[2], Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.at(2).at(0).toInt(), 2);
}

void TestSelectionButton::enterLeftToTheScreen()
{
    // The keypads' Enter is the screen's key: it reaches the window, not the button.
    Panel p(SelectionGroup::FocusColours | SelectionGroup::EnterToScreen);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    struct Finestra : QObject
    {
        int enter = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Return)
                ++enter;
            return false;
        }
    } finestra;
    p.window.installEventFilter(&finestra);

    p.buttons[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.buttons[1], Qt::Key_Return);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(finestra.enter, 1);
    QTest::keyClick(p.buttons[1], Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
}

void TestSelectionButton::choiceGroupMarksOneChoice()
{
    Panel p(0);
    for (int i = 0; i < 3; ++i)
        p.group.setMarker(i, p.markers[i]);
    QVERIFY(p.group.isChoiceGroup());
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);

    const auto markerColour = [&p](int i) { return p.markers[i]->palette().color(QPalette::Window); };

    QTest::mouseClick(p.buttons[2], Qt::LeftButton);
    QTest::mouseClick(p.buttons[0], Qt::RightButton);
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(p.buttons[0]->textColour(), textChosen);
    QCOMPARE(markerColour(0), markerChosen);
    for (int i : {1, 2}) {
        QCOMPARE(p.buttons[i]->textColour(), textRest);
        QCOMPARE(markerColour(i), markerRest);
    }
    // The chosen button keeps the rest background.
    QCOMPARE(p.buttons[0]->background(), SelectionButton::restColour);

    // Choosing it again does not toggle it off.
    QTest::mouseClick(p.buttons[0], Qt::LeftButton);
    QCOMPARE(p.buttons[0]->textColour(), textChosen);
    QCOMPARE(markerColour(0), markerChosen);
}

void TestSelectionButton::groupGoneBeforeItsButtons()
{
    QWidget window;
    auto *first = new SelectionButton(QStringLiteral("A"), &window);
    auto *second = new SelectionButton(QStringLiteral("B"), &window);
    second->move(0, 60);
    auto *group = new SelectionGroup(nullptr, SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour);
    group->add(first, 0);
    group->add(second, 1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);

    delete group;
    QVERIFY(!first->group());
    // Focus changes, presses and Space on the orphans reach no group.
    second->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(first, Qt::RightButton);
    QTest::keyClick(first, Qt::Key_Space);
    window.hide();
}

// A finger acts as it comes down, as a mouse press does, and only then: not
// again from the mouse events Qt makes of an unhandled touch, not while it
// rests, not as it comes up.
void TestSelectionButton::tapActsOnceOnTouchDown()
{
    Panel p(SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    QWidget *window = &p.window;
    const QPoint centre = p.buttons[1]->mapTo(window, p.buttons[1]->rect().center());

    auto finger = QTest::touchEvent(window, schermoTattile(), false);
    finger.press(0, centre, window).commit();
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 1);
    QVERIFY(p.buttons[1]->hasFocus());
    QVERIFY(!p.buttons[1]->isDown());

    finger.stationary(0).commit();
    finger.move(0, centre + QPoint(3, 2), window).commit();
    QCOMPARE(pressed.count(), 1);

    finger.release(0, centre + QPoint(3, 2), window).commit();
    QCOMPARE(pressed.count(), 1);
    QVERIFY(!p.buttons[1]->isDown());
    QCOMPARE(p.buttons[1]->background(), SelectionButton::focusColour);

    // The next tap acts again.
    tocca(p.buttons[1]);
    tocca(p.buttons[2]);
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.at(2).at(0).toInt(), 2);
}

// A finger that slides off the key it came down on, over another key and
// beyond, has pressed the first key once and nothing else.
void TestSelectionButton::tapSlidingOffActsOnce()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    QWidget *window = &p.window;
    const auto at = [window](QWidget *w) { return w->mapTo(window, w->rect().center()); };

    auto finger = QTest::touchEvent(window, schermoTattile(), false);
    finger.press(0, at(p.buttons[0]), window).commit();
    finger.move(0, at(p.buttons[0]) + QPoint(70, 0), window).commit();
    finger.move(0, at(p.buttons[1]), window).commit();
    finger.move(0, QPoint(300, 150), window).commit();
    finger.release(0, at(p.buttons[2]), window).commit();
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 0);
    for (SelectionButton *b : std::as_const(p.buttons))
        QVERIFY(!b->isDown());
}

void TestSelectionButton::twoFingersActOnce_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("together");
    QTest::newRow("same key together") << 0 << true;
    QTest::newRow("two keys together") << 1 << true;
    QTest::newRow("second key while the first finger rests") << 1 << false;
}

// A hand on the board is one press: two fingers that come down at once, or a
// second while the first rests, act once, for the first finger's key.
void TestSelectionButton::twoFingersActOnce()
{
    QFETCH(int, second);
    QFETCH(bool, together);
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    QWidget *window = &p.window;
    const QPoint first = p.buttons[0]->mapTo(window, QPoint(30, 30));
    const QPoint other = p.buttons[second]->mapTo(window, QPoint(80, 40));

    auto fingers = QTest::touchEvent(window, schermoTattile(), false);
    fingers.press(0, first, window);
    if (together) {
        fingers.press(1, other, window).commit();
    } else {
        fingers.commit();
        fingers.stationary(0).press(1, other, window).commit();
    }
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 0);
    fingers.move(0, first + QPoint(2, 2), window).move(1, other + QPoint(2, 2), window).commit();
    fingers.release(0, first + QPoint(2, 2), window).release(1, other + QPoint(2, 2), window).commit();
    QCOMPARE(pressed.count(), 1);
}

void TestSelectionButton::tapOnDisabledDoesNothing()
{
    Panel p(SelectionGroup::FocusColours);
    QVERIFY(p.show());
    QSignalSpy pressed(&p.group, &SelectionGroup::pressed);
    p.buttons[1]->setEnabled(false);
    tocca(p.buttons[1]);
    p.buttons[1]->setEnabled(true);
    p.frame->setEnabled(false);
    tocca(p.buttons[0]);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!p.buttons[0]->hasFocus());
}

QTEST_MAIN(TestSelectionButton)
#include "test_selectionbutton.moc"
