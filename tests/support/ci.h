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
