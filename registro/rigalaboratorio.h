#pragma once

#include <QLabel>

class Registro;
class QTimer;

// What the register view tells the teacher about the lab's server: where the
// practices go (server, TLS mode, class; never a password), how many wait on
// this PC and, when they cannot go, why in one sentence. Updated while shown,
// since the sending goes on in the background.
class RigaLaboratorio : public QLabel
{
    Q_OBJECT
public:
    explicit RigaLaboratorio(const Registro &registro, QWidget *parent = nullptr);

    void aggiorna();

private:
    const Registro &m_registro;
    QTimer *m_timer = nullptr;
};

// The sentences above, for a register of the lab; empty for one that stays on the PC.
QString testoLaboratorio(const Registro &registro);
