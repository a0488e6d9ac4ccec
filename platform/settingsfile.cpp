/*
 * Reads a bounded head of the settings file and replaces it in one commit, never in place.
 */
#include "platform/settingsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> readSettingsHead(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit shows the caller that the file runs on; a shorter file gives fewer
    // bytes.
    return file.read(settingsReadLimit + 1);
}

bool writeSettingsFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, so the old file stays as it was.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
