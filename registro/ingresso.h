#pragma once

#include "platform/services.h"

// The teacher's way into services.registro from the main screen: the
// password first (the wait after wrong tries lasts from one try to the next),
// then the register's window, which closes itself.
ApriRegistroDiClasse ingressoRegistro(Services &services);
