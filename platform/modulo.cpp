/*
 * Finds a program module's shared library by name in the given folders, in order, loads it and
 * returns one entry symbol from it.
 */
#include "platform/modulo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList cartelleModuli()
{
    const QString programma = QCoreApplication::applicationDirPath();
    // The installed folder is taken relative to the program's folder, and cleanPath normalises the
    // joined path.
    return {programma, QDir::cleanPath(programma + QLatin1Char('/') + QStringLiteral(TRAINER_MODULI_INSTALLATI))};
}

QFunctionPointer entrataModulo(const QString &nome, const char *entrata, QString *errore, const QStringList &cartelle)
{
    const QString file = nome + QStringLiteral(".so");
    for (const QString &cartella : cartelle) {
        const QString percorso = QDir(cartella).filePath(file);
        // Only the first folder that holds the file is tried. A load or symbol failure there
        // returns null without looking in later folders.
        if (!QFileInfo::exists(percorso))
            continue;
        // Every symbol is bound at once: a module that does not fit the program
        // fails here, with a reason, rather than at its first call.
        QLibrary modulo(percorso);
        modulo.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!modulo.load()) {
            if (errore)
                *errore = modulo.errorString();
            return nullptr;
        }
        if (QFunctionPointer f = modulo.resolve(entrata))
            return f;
        if (errore)
            *errore = QStringLiteral("%1 non ha la funzione %2").arg(percorso, QString::fromLatin1(entrata));
        return nullptr;
    }
    // errore is written only when the caller passed one.
    if (errore)
        *errore = QStringLiteral("%1 non si trova in %2").arg(file, cartelle.join(QStringLiteral(", ")));
    return nullptr;
}
