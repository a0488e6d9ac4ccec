#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>

class QLabel;
class SelectionGroup;

// The push button used for every choice: it acts as soon as any mouse button
// goes down on it, never waits for the release and never stays drawn pressed.
// While it holds the focus it takes the focus colour (on groups that show
// focus that way) or, once the keyboard has moved the focus, a dotted frame
// (on the others). The focused button also acts on Space and Enter, so the
// keyboard can drive every screen.
class SelectionButton : public QPushButton
{
    Q_OBJECT
public:
    static const QColor restColour;  // (255,224,192)
    static const QColor focusColour; // (255,192,128)

    explicit SelectionButton(const QString &caption, QWidget *parent = nullptr);

    int index() const { return m_index; }
    SelectionGroup *group() const { return m_group; }

    void setBackground(const QColor &colour);
    QColor background() const { return m_background; }
    void setTextColour(const QColor &colour);
    QColor textColour() const { return m_text; }

    // Acts as a mouse press would, if the button can be reached.
    void press();
    // A whole click as the mouse makes it: the focus, the press, then what
    // releasing the button does. The accessible "press" action comes here.
    void pressAndRelease();

    // The caption's font: the button's own, or smaller where the caption
    // would not fit the button (see fittingtext.h).
    QFont drawnFont() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class SelectionGroup;
    void applyColours();
    void takeFocusAndPress();
    void release();

    // Guarded: a group that goes before its buttons must not be signalled by them.
    QPointer<SelectionGroup> m_group;
    int m_index = -1;
    QColor m_background;
    QColor m_text;
};

// A numbered group of selection buttons whose handler receives the index.
// A choice group also pairs each button with a marker label.
class SelectionGroup : public QObject
{
    Q_OBJECT
public:
    enum Reaction {
        FocusColours = 0x1,       // focus gained / lost change the background
        ReleaseFocusColour = 0x2, // the keypads: release also sets the focus colour
        EnterToScreen = 0x4,      // Enter is the screen's key, not the focused button's
    };

    explicit SelectionGroup(QObject *parent = nullptr, int reactions = FocusColours);

    void add(SelectionButton *button, int index);
    SelectionButton *button(int index) const;
    QList<SelectionButton *> buttons() const { return m_buttons; }
    int reactions() const { return m_reactions; }

    // Choice groups: marker k beside button k.
    void setMarker(int index, QLabel *marker);
    QLabel *marker(int index) const;
    // Every marker (255,255,192), every button text (0,0,192).
    void resetChoice();
    // Red marker (brought to the front when raiseMarker) and red caption for index.
    void markChoice(int index, bool raiseMarker = true);
    void setChoiceGroup(bool choice) { m_choice = choice; }
    bool isChoiceGroup() const { return m_choice; }
    // The index marked by markChoice, -1 when none; a group with markers is a
    // set of options, one of them chosen.
    int chosen() const { return m_chosen; }
    bool hasMarkers() const { return !m_markers.isEmpty(); }

Q_SIGNALS:
    void pressed(int index);
    void released(int index);
    void focusGained(int index);
    void focusLost(int index);

private:
    friend class SelectionButton;
    void setChosen(int index);
    void restLooks();

    QList<SelectionButton *> m_buttons;
    QList<QLabel *> m_markers;
    int m_reactions;
    bool m_choice = false;
    int m_chosen = -1;
};
