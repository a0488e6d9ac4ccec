#pragma once

#include "shell/schermatainformativa.h"

// Sample operations of the two objective groups.
class frmEsempi : public SchermataInformativa
{
    Q_OBJECT
public:
    explicit frmEsempi(QWidget *parent = nullptr);
};
