#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The program's own modules: code loaded on first use, so the start does not
// load libraries that only some screens need (Qt Charts, Qt SQL, printing).
// A module stays loaded until the program ends.

// Where the program looks for its modules: beside the program (a build tree),
// then the program's library folder once installed.
QStringList cartelleModuli();

// The entry point of the module named nome (a file nome.so in one of cartelle),
// loading it on the first call. Null when the module is missing or cannot be
// loaded; errore then says why.
QFunctionPointer entrataModulo(const QString &nome, const char *entrata, QString *errore,
                               const QStringList &cartelle = cartelleModuli());
