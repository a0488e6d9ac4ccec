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
    Registro *registro = nullptr;
};
