#pragma once

#include <QString>

// Number forms used to build every text of an operation.
// N(x): the digits, no blank; S(x): one blank then N(x) for x >= 0; Trim: no outer blanks.
QString N(int x);
QString S(int x);
QString Trim(const QString &t);

// Pad that right-aligns a text in three columns: "" for 3 characters, " " for 2,
// "  " for 1; any other length leaves the pad as it was.
void allineaTreColonne(QString &spazio, const QString &testo);
