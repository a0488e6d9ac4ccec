/*
 * Draws a straight line as a child widget that is resized to just the box around its two end
 * points. setPoints stores the points in parent coordinates and moves and resizes the widget, and
 * paintEvent subtracts the widget's own position to draw them.
 */
#include "practice/linecontrol.h"

#include <QPainter>
#include <QPen>
#include <cmath>

LineControl::LineControl(QWidget *parent, const QColor &colour, int penWidth)
    : QWidget(parent)
    , m_colour(colour)
    , m_penWidth(penWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::setPoints(const QPointF &from, const QPointF &to)
{
    m_from = from;
    m_to = to;
    // The widget spans the line plus half a pen on every side, so the ends are not clipped.
    const int margin = (m_penWidth + 1) / 2 + 1;
    // With from (10.4, 20), to (30, 5.6) and pen 4, margin is 3 and the geometry becomes x 7, y 2,
    // width 26, height 21.
    const int left = int(std::floor(std::min(from.x(), to.x()))) - margin;
    const int top = int(std::floor(std::min(from.y(), to.y()))) - margin;
    const int right = int(std::ceil(std::max(from.x(), to.x()))) + margin;
    const int bottom = int(std::ceil(std::max(from.y(), to.y()))) + margin;
    setGeometry(left, top, right - left, bottom - top);
    update();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colour, m_penWidth, Qt::SolidLine, Qt::RoundCap));
    // pos() is the widget's place in the parent, so subtracting it turns the stored parent
    // coordinates into the widget's own.
    const QPointF offset = pos();
    painter.drawLine(m_from - offset, m_to - offset);
}
