#pragma once

#include <QDialog>

// The grading scale of the certificate, for pupils and teachers. It only
// shows fixed texts; a click on its background closes it too.
class FrmValutazione : public QDialog
{
    Q_OBJECT
public:
    explicit FrmValutazione(QWidget *parent = nullptr);

    // Opens modal, centred on the display, and returns when it is closed.
    int apri();

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool sulloSfondo(const QPoint &pos) const;
    bool m_premutoSfondo = false;
};
