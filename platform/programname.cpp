/*
 * Derives the program's name from argv[0], or uses a fixed name when argv[0] is null or empty.
 */
#include "platform/programname.h"

#include <QFileInfo>

QString programNameFrom(const char *argv0)
{
    if (!argv0 || !*argv0)
        return QStringLiteral("MOLTIPLICAZIONI");
    return QFileInfo(QString::fromLocal8Bit(argv0)).completeBaseName();
}
