#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a file the user chose: scrivi fills the device, and the file is put
// in place only when it returned true and everything reached the disk, so a
// failed export never leaves half a file in place of the old one. False with
// the reason in errore.
bool salvaFile(const QString &percorso, const std::function<bool(QIODevice &)> &scrivi, QString *errore = nullptr);
