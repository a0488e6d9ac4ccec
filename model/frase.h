#pragma once

#include "model/presentazione.h"

#include <QString>

// The row of an operation as one Italian sentence, for a screen reader: the
// numbers as written, the signs in words ("più", "meno", "per", "diviso",
// "uguale", "minore di", "maggiore di"), and the hidden place as what stands
// there: the answer typed so far, or "quanto?" for a number and "quale segno?"
// for the relation sign while it still shows "?" (or nothing).
// ‹6 x 3 = ?› reads "6 per 3 uguale quanto?", ‹15 - 8 ? 8› reads
// "15 meno 8, quale segno?, 8".
QString fraseDellaRiga(const Presentazione &p, const QString &risposta = QString());

// One sign of a row in words; an unknown sign is returned as it is.
QString segnoInParole(const QString &segno);

// The row as the screen shows it, in plain text with "?" at the hidden place:
// ‹7 x 8 = ?›, ‹? = 3 + 4›, ‹15 - 8 ? 8›. The class register keeps it so.
QString testoDellaRiga(const Presentazione &p);
