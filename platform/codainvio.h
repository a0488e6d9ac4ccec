#pragma once

#include "platform/registro.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// A lab PC's practices that the school's server does not have yet: one JSON
// file each, in a folder of their own beside the PC's register. A practice is
// put here before the PC's register takes it and leaves once the server has
// it, so neither a crash nor a server away loses it, and none is sent forever.
//
// The newest practice is held back (".trattenuta") while the pupil may still
// type a name on the report: the pupils' role cannot change a practice once
// the server has it. It goes when it gets its name, when the next practice
// is put here, or when it has waited longer than the caller's hold.
//
// The program's thread puts and names practices, the sending thread takes
// them; the files themselves are safe for two programs of the same PC.
class CodaInvio
{
public:
    explicit CodaInvio(QString cartella);

    QString cartella() const { return m_cartella; }

    // False when the file could not be written.
    bool metti(const EsercitazioneRegistrata &esercitazione, bool trattieni);
    // Lets the practices this object held back go.
    void liberaTrattenute();
    // Gives the name to a practice held back and lets it go; false when it is
    // not held back (gone to the server already, or never here).
    bool nomina(const QString &id, const QString &nome);

    // The files ready to go, oldest first: those let go, and those held
    // longer than trattenimento (a program that ended without letting them go).
    QStringList pronte(std::chrono::milliseconds trattenimento);
    // Nothing when the file is gone or cannot be read; one that is not a
    // practice is renamed ".illeggibile" and left for a person.
    std::optional<EsercitazioneRegistrata> leggi(const QString &file);
    void togli(const QString &file);
    // Held back or ready.
    int quante() const;

private:
    static QString base(const QString &id);
    QString file(const QString &nome, const QString &estensione) const;
    bool scrivi(const QString &percorso, const EsercitazioneRegistrata &esercitazione);

    QString m_cartella;
    // Held back by this object, by file name; the lock keeps a name from crossing the sending thread's expiry.
    QMutex m_mutex;
    QSet<QString> m_trattenute;
};
