#pragma once

#include "widgets/aspetto.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

class QMouseEvent;

// Drawn decorations of the main screen. They take no input: a click on one
// reaches whatever lies beneath, as it would on a painted background; a
// screen reader passes over them.

// A rounded rectangle with a thin dark outline; an invalid fill leaves the
// inside transparent.
class RoundedBox : public QWidget
{
public:
    explicit RoundedBox(const QColor &fill, QWidget *parent = nullptr);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

// A filled circle as large as the widget allows.
class Disc : public QWidget
{
public:
    explicit Disc(const QColor &fill, QWidget *parent = nullptr);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

// True for a mouse event that Qt made from a finger on a touch screen.
bool dalDito(const QMouseEvent *event);

// A label that reports a click: press and release of the left button on it.
// It also takes the focus, shows it with a dotted frame once the keyboard has
// moved the focus, and is clicked from the keyboard with Space or Enter.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Reports a click if the label could be clicked now (the keyboard and the
    // accessible "press" action come here).
    void activate();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};
