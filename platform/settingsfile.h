#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The settings file is one short line; reading stops after this many bytes,
// whatever the file holds.
constexpr qint64 settingsReadLimit = 256;

// The head of the file, at most settingsReadLimit bytes; nothing when the file
// is missing, unreadable or not a regular file.
std::optional<QByteArray> readSettingsHead(const QString &path);

// Replaces the file as a whole, so a crash or a full disk never leaves half a line.
bool writeSettingsFile(const QString &path, const QByteArray &content);
