/*
 * Writes through a QSaveFile, so the target is replaced only by a committed write; each failure
 * reports the file's error string.
 */
#include "platform/salvataggio.h"

#include <QSaveFile>

bool salvaFile(const QString &percorso, const std::function<bool(QIODevice &)> &scrivi, QString *errore)
{
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        if (scrivi(file) && file.commit())
            return true;
        // Drops the temporary copy, so the existing file stays untouched.
        file.cancelWriting();
    }
    if (errore)
        *errore = file.errorString();
    return false;
}
