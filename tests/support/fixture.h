#pragma once

// A fresh program state for one test: scripted clock and random source,
// recording printer and message boxes, and a temporary current folder for the
// settings file.

#include "model/configurazione.h"
#include "model/sessione.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/randomsource.h"
#include "platform/services.h"
#include "platform/testdoubles/manualclock.h"
#include "platform/testdoubles/recordingmessages.h"
#include "platform/testdoubles/recordingprinter.h"
#include "platform/testdoubles/scriptedrandom.h"

#include <QDir>
#include <QTemporaryDir>

struct Fixture
{
    ManualClock clock{36000.0};
    ScriptedRandom random{{0.0}};
    RecordingPrinterProvider printers;
    RecordingMessages messages;
    Services services{clock, random, printers, messages};
    Sessione sessione;
    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();

    explicit Fixture(const QString &nomeProgramma = QStringLiteral("MOLTIPLICAZIONI"))
    {
        QDir::setCurrent(folder.path());
        avviaConfigurazione(sessione.config, nomeProgramma);
    }
    ~Fixture() { QDir::setCurrent(previousFolder); }

    RecordingPrinter &printer() { return printers.printer(); }

    // Objective k and level k chosen, as the main screen would.
    void scegli(int obiettivo, int livello)
    {
        impostaObiettivo(sessione.config, obiettivo);
        impostaLivello(sessione.config, livello);
    }
};
