/*
 * Builds the number texts of an operation and the pad that right-aligns a text in three columns,
 * measuring it with its outer blanks removed.
 */
#include "model/testi.h"

QString N(int x)
{
    return QString::number(x);
}

QString S(int x)
{
    return x >= 0 ? QLatin1Char(' ') + QString::number(x) : QString::number(x);
}

QString Trim(const QString &t)
{
    int inizio = 0;
    int fine = t.size();
    // Only the plain space is stripped; tabs and other whitespace stay in the text and count
    // toward its length.
    while (inizio < fine && t.at(inizio) == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && t.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return t.mid(inizio, fine - inizio);
}

void allineaTreColonne(QString &spazio, const QString &testo)
{
    switch (Trim(testo).size()) {
    case 3: spazio.clear(); break;
    case 2: spazio = QStringLiteral(" "); break;
    case 1: spazio = QStringLiteral("  "); break;
    default: break;
    }
}
