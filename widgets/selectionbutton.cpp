#include "widgets/selectionbutton.h"

#include "widgets/accessibilita.h"
#include "widgets/fittingtext.h"
#include "widgets/tastiera.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

const QColor SelectionButton::restColour(255, 224, 192);
const QColor SelectionButton::focusColour(255, 192, 128);

namespace {
const QColor markerRest(255, 255, 192);
const QColor markerChosen(255, 0, 0);
const QColor textRest(0, 0, 192);
const QColor textChosen(255, 0, 0);
const QColor textSwitchedOff(160, 160, 160);

void setLabelBackground(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}
} // namespace

SelectionButton::SelectionButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
    , m_background(restColour)
    , m_text(textRest)
{
    accessibilita::installa();
    tastiera::installa();
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    applyColours();
    accessibilita::rinnova(this);
}

void SelectionButton::setBackground(const QColor &colour)
{
    m_background = colour;
    applyColours();
}

void SelectionButton::setTextColour(const QColor &colour)
{
    m_text = colour;
    applyColours();
}

void SelectionButton::applyColours()
{
    // A style sheet keeps the background on every platform style, the offscreen
    // one included; the caption's colour is chosen when the button is drawn.
    // Setting a sheet costs a parse and a polish: only a new background does.
    const QString foglio =
        QStringLiteral("QPushButton { background-color: %1; border: 2px outset #a0a0a0; }").arg(m_background.name());
    if (foglio != styleSheet())
        setStyleSheet(foglio);
    update();
}

QFont SelectionButton::drawnFont() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return fittingFont(font(), area.size(), Qt::AlignCenter, text());
}

void SelectionButton::paintEvent(QPaintEvent *)
{
    // QPushButton's own painting; the style draws the caption in the painter's font.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.setFont(drawnFont());
    // A button switched off by itself shows a grey caption, so a pupil sees that
    // "Avanti" cannot be pressed yet; one that is off only because its frame is
    // keeps its look. Decided here, at every drawing: Qt sends no EnabledChange
    // when a button is switched off inside a disabled frame, nor when the frame
    // is switched on again.
    option.palette.setColor(QPalette::ButtonText, testAttribute(Qt::WA_ForceDisabled) ? textSwitchedOff : m_text);
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!tastiera::mostraFuoco(this) || (m_group && (m_group->reactions() & SelectionGroup::FocusColours)))
        return;
    // A keyboard user must see where the focus is: a dotted frame where the
    // group shows no focus colour; the colours stay the design's.
    tastiera::disegnaFuoco(painter, QRectF(rect()).adjusted(4, 4, -4, -4), m_text);
}

void SelectionButton::press()
{
    if (!isEnabled() || !isVisible())
        return;
    if (m_group && m_group->isChoiceGroup())
        m_group->markChoice(m_index);
    if (m_group)
        Q_EMIT m_group->pressed(m_index);
}

void SelectionButton::pressAndRelease()
{
    // The press may close the window and with it the button.
    QPointer<SelectionButton> self(this);
    takeFocusAndPress();
    if (self)
        release();
}

void SelectionButton::takeFocusAndPress()
{
    // Any mouse button acts, at once; the button is never left drawn down.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    setDown(false);
    press();
}

void SelectionButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    takeFocusAndPress();
}

void SelectionButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    release();
}

void SelectionButton::release()
{
    setDown(false);
    if (!m_group)
        return;
    // The action may have moved the focus elsewhere; only the focused key shows the focus colour.
    if ((m_group->reactions() & SelectionGroup::ReleaseFocusColour) && hasFocus())
        setBackground(focusColour);
    Q_EMIT m_group->released(m_index);
}

void SelectionButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool enterPresses = enter && !(m_group && (m_group->reactions() & SelectionGroup::EnterToScreen));
    if ((event->key() == Qt::Key_Space || enterPresses) && !event->isAutoRepeat()) {
        event->accept();
        press();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SelectionButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        setDown(false);
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void SelectionButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    setDown(false);
    if (m_group && (m_group->reactions() & SelectionGroup::FocusColours))
        setBackground(focusColour);
    if (m_group)
        Q_EMIT m_group->focusGained(m_index);
}

void SelectionButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    setDown(false);
    if (m_group && (m_group->reactions() & SelectionGroup::FocusColours))
        setBackground(restColour);
    if (m_group)
        Q_EMIT m_group->focusLost(m_index);
}

SelectionGroup::SelectionGroup(QObject *parent, int reactions)
    : QObject(parent)
    , m_reactions(reactions)
{ }

void SelectionGroup::add(SelectionButton *button, int index)
{
    button->m_group = this;
    button->m_index = index;
    if (m_buttons.size() <= index)
        m_buttons.resize(index + 1);
    m_buttons[index] = button;
}

SelectionButton *SelectionGroup::button(int index) const
{
    return (index >= 0 && index < m_buttons.size()) ? m_buttons.at(index) : nullptr;
}

void SelectionGroup::setMarker(int index, QLabel *marker)
{
    if (m_markers.size() <= index)
        m_markers.resize(index + 1);
    m_markers[index] = marker;
    m_choice = true;
    setLabelBackground(marker, markerRest);
    // The chosen button says it is chosen; its marker only shows it.
    accessibilita::presentaCome(marker, accessibilita::Ruolo::Decorazione);
}

QLabel *SelectionGroup::marker(int index) const
{
    return (index >= 0 && index < m_markers.size()) ? m_markers.at(index) : nullptr;
}

void SelectionGroup::setChosen(int index)
{
    if (index == m_chosen)
        return;
    const int before = m_chosen;
    m_chosen = index;
    for (const int changed : {before, index}) {
        if (SelectionButton *b = button(changed))
            accessibilita::segnalaCambioScelta(b);
    }
}

void SelectionGroup::resetChoice()
{
    restLooks();
    setChosen(-1);
}

void SelectionGroup::restLooks()
{
    for (QLabel *marker : std::as_const(m_markers)) {
        if (marker)
            setLabelBackground(marker, markerRest);
    }
    for (SelectionButton *button : std::as_const(m_buttons)) {
        if (button)
            button->setTextColour(textRest);
    }
}

void SelectionGroup::markChoice(int index, bool raiseMarker)
{
    restLooks();
    if (QLabel *m = marker(index)) {
        if (raiseMarker)
            m->raise();
        setLabelBackground(m, markerChosen);
    }
    if (SelectionButton *b = button(index))
        b->setTextColour(textChosen);
    setChosen(index);
}
