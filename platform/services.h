#pragma once

#include "platform/clock.h"
#include "platform/randomsource.h"

class PrinterProvider;
class Messages;
class Registro;

// The platform seams a screen needs, handed in so a test can replace each.
struct Services
{
    Clock &clock;
    RandomSource &random;
    PrinterProvider &printers;
    Messages &messages;
    // The class register, once the program has opened it; null without one.
    Registro *registro = nullptr;
};
