/*
 * An in-memory keyring whose public map and reachability flag a test sets directly; when it is
 * unreachable, reads find nothing and writes report failure.
 */
#pragma once

#include "platform/portachiavi.h"

#include <QHash>

// A keyring for tests: kept in memory, and it can be made unreachable.
class PortachiaviInMemoria : public Portachiavi
{
public:
    std::optional<QString> leggi(const QString &chiave) override
    {
        if (!raggiungibile || !segreti.contains(chiave))
            return std::nullopt;
        return segreti.value(chiave);
    }
    bool scrivi(const QString &chiave, const QString &segreto) override
    {
        if (raggiungibile)
            segreti.insert(chiave, segreto);
        return raggiungibile;
    }
    bool cancella(const QString &chiave) override
    {
        // The entry is removed even while unreachable; only the returned result follows the flag.
        segreti.remove(chiave);
        return raggiungibile;
    }

    QHash<QString, QString> segreti;
    bool raggiungibile = true;
};
