#pragma once

#include <QString>

#include <optional>

// Secrets the user asks the program to remember (the teacher's password on
// the school's server) live in the desktop's keyring, never in a file of ours.
class Portachiavi
{
public:
    virtual ~Portachiavi() = default;
    // Nothing when none is kept, or the keyring cannot be reached.
    virtual std::optional<QString> leggi(const QString &chiave) = 0;
    // False when the keyring would not keep it: the caller then simply asks again next time.
    virtual bool scrivi(const QString &chiave, const QString &segreto) = 0;
    virtual bool cancella(const QString &chiave) = 0;
};

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain,
// without its fallback to a plain file. Waits for each answer in a local
// event loop: the keyring answers at once, or at once says it is not there.
class PortachiaviDesktop : public Portachiavi
{
public:
    std::optional<QString> leggi(const QString &chiave) override;
    bool scrivi(const QString &chiave, const QString &segreto) override;
    bool cancella(const QString &chiave) override;
};
