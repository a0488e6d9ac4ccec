#pragma once

#include "platform/registro.h"

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>

#include <optional>

// A practice as JSON: what a PC's outbox keeps while a practice waits, and
// what the lab's server takes. The time is UTC, ISO 8601 with milliseconds.
QByteArray inJson(const EsercitazioneRegistrata &esercitazione);
// Nothing when the text is not a practice with an id; fields missing take
// their defaults.
std::optional<EsercitazioneRegistrata> esercitazioneDa(const QByteArray &json);
// A JSON array of strings; anything else in it reads as empty strings.
QStringList elencoDa(const QJsonValue &valore);
