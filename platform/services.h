#pragma once

#include "platform/clock.h"
#include "platform/randomsource.h"

#include <QString>

#include <functional>
#include <memory>

class PrinterProvider;
class Messages;
class Portachiavi;
class Registro;
class QWidget;

// Opens the lab's class register on the school's server as a teacher's own
// login; the register's stato() and messaggio() say why when it cannot.
using ApriRegistroServer = std::function<std::unique_ptr<Registro>(const QString &utente, const QString &password)>;

// Opens the class register's window over parent once the teacher is let in;
// null when the teacher did not get in.
using ApriRegistroDiClasse = std::function<QWidget *(QWidget *parent)>;

// The platform seams a screen needs, handed in so a test can replace each.
struct Services
{
    Clock &clock;
    RandomSource &random;
    PrinterProvider &printers;
    Messages &messages;
    // The class register, once the program has opened it; null without one.
    Registro *registro = nullptr;
    // Empty where this PC belongs to no lab.
    ApriRegistroServer registroServer{};
    // Where a teacher may ask the program to remember the server's password; null without one.
    Portachiavi *portachiavi = nullptr;
    // The teacher's way into the register; empty without one.
    ApriRegistroDiClasse apriRegistroDiClasse{};
};
