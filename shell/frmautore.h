#pragma once

#include "shell/schermatainformativa.h"

// The about screen: the program, its version and where its source lives.
class frmAutore : public SchermataInformativa
{
    Q_OBJECT
public:
    explicit frmAutore(QWidget *parent = nullptr);
};
