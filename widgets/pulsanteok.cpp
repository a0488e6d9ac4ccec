/*
 * Makes a push button act on a touch as the finger comes down, and from the keyboard only on
 * Return or Enter. Every other key press and release is accepted and dropped.
 */
#include "widgets/pulsanteok.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>

namespace {
// The mouse events Qt makes of a touch carry the touch screen as their device.
bool daDito(const QMouseEvent &event)
{
    return event.pointingDevice() && event.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}
} // namespace

void PulsanteOK::mousePressEvent(QMouseEvent *event)
{
    if (!daDito(*event)) {
        QPushButton::mousePressEvent(event);
        return;
    }
    // A touch clicks at once and takes the focus as a mouse press would.
    event->accept();
    setFocus(Qt::MouseFocusReason);
    click();
}

void PulsanteOK::mouseReleaseEvent(QMouseEvent *event)
{
    // The matching touch release is swallowed, so QPushButton cannot click a second time.
    if (daDito(*event))
        event->accept();
    else
        QPushButton::mouseReleaseEvent(event);
}

void PulsanteOK::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Auto-repeat is ignored, so a held key clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        click();
}

void PulsanteOK::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}
