#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The settings file is one short line; only fields that end within this many
// bytes are read, whatever the file holds.
constexpr qint64 settingsReadLimit = 256;

// The head of the file: at most settingsReadLimit bytes and one more, so a
// field the limit cuts can be told from one that ends there. Nothing when the
// file is missing, unreadable or not a regular file.
std::optional<QByteArray> readSettingsHead(const QString &path);

// Replaces the file as a whole, so a crash or a full disk never leaves half a line.
bool writeSettingsFile(const QString &path, const QByteArray &content);
