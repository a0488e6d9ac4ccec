#pragma once

#include <QPushButton>

// A plain push button for a panel that asks for one confirmation: it acts on a
// click and on Enter, and swallows every other key. A finger acts as it comes
// down, as on the selection buttons around it.
class PulsanteOK : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
