#pragma once

#include "shell/schermatainformativa.h"

// Tells that the program has not been set up for an operation.
class frmNonFunziona : public SchermataInformativa
{
    Q_OBJECT
public:
    explicit frmNonFunziona(QWidget *parent = nullptr);
};
