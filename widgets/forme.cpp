#include "widgets/forme.h"

#include "widgets/accessibilita.h"
#include "widgets/tastiera.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
const QColor outline(0, 0, 0);
}

RoundedBox::RoundedBox(const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    accessibilita::presentaCome(this, accessibilita::Ruolo::Decorazione);
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    // The corners stay in proportion to the short side, as the panels grow with the screen.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(r.width(), r.height()) / 6.0;
    painter.drawRoundedRect(r, radius, radius);
}

Disc::Disc(const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    accessibilita::presentaCome(this, accessibilita::Ruolo::Decorazione);
}

void Disc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(m_fill);
    const qreal side = std::min(width(), height()) - 1.0;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.drawEllipse(circle);
}

bool dalDito(const QMouseEvent *event)
{
    const QPointingDevice *device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    accessibilita::installa();
    setFocusPolicy(Qt::StrongFocus);
    accessibilita::rinnova(this);
}

void ClickLabel::activate()
{
    if (accessibilita::potrebbeAgire(this))
        Q_EMIT clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        if (!event->isAutoRepeat())
            activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!tastiera::mostraFuoco(this))
        return;
    // The caption stays as it is; a frame in its own colour says it has the focus.
    QPainter painter(this);
    tastiera::disegnaFuoco(painter, QRectF(rect()).adjusted(1, 1, -1, -1), palette().color(foregroundRole()));
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

// Qt follows a double-click with a second release. A mouse's double-click is
// one click here, as everywhere on screen; two quick taps of a finger are two.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (dalDito(event))
        mousePressEvent(event);
    else
        event->accept();
}
