#pragma once

#include "platform/services.h"

#include <QString>

#include <memory>

class Portachiavi;
class Registro;

// What the program asks of the class register's module, which it loads once
// its main screen's curtains have opened: Qt SQL, Qt Charts, libsodium and the keyring's
// library come with the module, not with the program's start.
class ModuloRegistro
{
public:
    // The PC's register at percorso. In a computer lab whose technician wrote
    // the lab's file, the same register also sends every practice to the
    // school's server, and server is set to open the class's register there.
    virtual std::unique_ptr<Registro> apriRegistro(const QString &percorso, ApriRegistroServer &server) = 0;
    // The desktop's keyring.
    virtual std::unique_ptr<Portachiavi> portachiavi() = 0;
    // The teacher's way in from the main screen, over services.registro.
    virtual ApriRegistroDiClasse ingresso(Services &services) = 0;

protected:
    ~ModuloRegistro() = default;
};

using EntrataRegistro = ModuloRegistro *(*)();
inline constexpr char nomeModuloRegistro[] = "moltiplicazioni-registro";
inline constexpr char nomeEntrataRegistro[] = "moltiplicazioniRegistro";
