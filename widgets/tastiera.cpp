/*
 * Stops auto-repeated Return, Enter, Space and Select from acting again on buttons and dialogs,
 * using one event filter installed on the application object. It also gives controls a common test
 * for when to draw a focus frame, and a common way to draw it.
 */
#include "widgets/tastiera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

bool premeUnPulsante(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
}

// Sees every key event on its way to each receiver, the focused control and
// then its parents; a dialog presses its default button with Enter.
class SenzaRipetizioni : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *destinatario, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *tasto = static_cast<QKeyEvent *>(event);
        // Only repeats of those four keys are dropped, so the first press and the final release
        // always get through.
        if (!tasto->isAutoRepeat() || !premeUnPulsante(tasto->key()))
            return false;
        // Any other receiver still gets the repeats, including the control's parents on the way to
        // a dialog.
        if (!qobject_cast<QAbstractButton *>(destinatario) && !qobject_cast<QDialog *>(destinatario))
            return false;
        tasto->accept();
        return true;
    }
};

} // namespace

namespace tastiera {

void installa()
{
    // The QPointer clears itself when the filter dies with qApp, so a later application gets a new
    // filter. Repeated calls return early.
    static QPointer<SenzaRipetizioni> filtro;
    if (filtro || !qApp)
        return;
    filtro = new SenzaRipetizioni(qApp);
    qApp->installEventFilter(filtro);
}

bool mostraFuoco(const QWidget *controllo)
{
    return controllo->hasFocus() && controllo->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void disegnaFuoco(QPainter &painter, const QRectF &area, const QColor &colore)
{
    painter.setPen(QPen(colore, 2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

} // namespace tastiera
