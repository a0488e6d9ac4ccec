#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// The test runs in CI (CI=true): a fixture that cannot run is a failure there,
// not a reason to skip.
inline bool runningInCi()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Skips with the reason, or fails under CI; nothing when the reason is empty.
#define QSKIP_OR_FAIL_IN_CI(perche)                                                                                     \
    do {                                                                                                               \
        const QString motivo = (perche);                                                                               \
        if (!motivo.isEmpty()) {                                                                                       \
            if (runningInCi())                                                                                         \
                QFAIL(qPrintable(motivo));                                                                             \
            QSKIP(qPrintable(motivo));                                                                                 \
        }                                                                                                              \
    } while (false)
