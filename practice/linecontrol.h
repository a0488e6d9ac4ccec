#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

// A straight line between two points of its parent, drawn over its siblings.
// It covers only the rectangle spanned by its end points and lets every mouse
// event through to what lies beneath.
class LineControl : public QWidget
{
public:
    explicit LineControl(QWidget *parent, const QColor &colour = QColor(192, 0, 0), int penWidth = 4);

    // End points in the parent's coordinates.
    void setPoints(const QPointF &from, const QPointF &to);
    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF m_from;
    QPointF m_to;
    QColor m_colour;
    int m_penWidth;
};
