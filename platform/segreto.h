#pragma once

#include <QByteArray>
#include <QString>

// The teacher's password, kept only as an argon2id hash (libsodium's string
// form, which carries its own salt and costs).

// Empty when the hash could not be made (out of memory).
QByteArray hashPassword(const QString &password);
bool verificaHash(const QByteArray &hash, const QString &password);

// Seconds the password screen waits before taking another try, after this
// many wrong tries in a row: the first two are free, then the wait doubles
// from one second up to five minutes.
int attesaDopoErrori(int errori);
