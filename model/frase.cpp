/*
 * Turns a presented row into two texts: a sentence for speech and the plain row with "?" in the
 * hidden place. In number rows, the operands and the result are put in three places given by their
 * posto fields. In sign rows, the pieces follow operazioneASinistra.
 */
#include "model/frase.h"

#include <QStringList>

namespace {

const QString numeroNascosto = QStringLiteral("quanto?");
const QString segnoNascosto = QStringLiteral("quale segno?");

// A blank answer or a lone "?" counts as still hidden.
bool nascosto(const QString &risposta)
{
    const QString t = risposta.trimmed();
    return t.isEmpty() || t == QLatin1String("?");
}

// The pieces are joined with blanks; a question in the middle of the row is
// set off by commas, so a speech engine pauses after it rather than reading
// the rest as part of the question.
QString unisci(const QStringList &pezzi, int domanda, bool traVirgole)
{
    QString frase;
    for (int i = 0; i < pezzi.size(); ++i) {
        // Traced for sign-row pieces {"15", "meno", "8", "quale segno?", "8"} with the question at
        // index 3: "15 meno 8" + ", quale segno?" + "," + " 8".
        if (i > 0)
            frase += (traVirgole && i == domanda) ? QStringLiteral(", ") : QStringLiteral(" ");
        frase += pezzi.at(i);
        if (i == domanda && i + 1 < pezzi.size())
            frase += QLatin1Char(',');
    }
    return frase;
}

} // namespace

QString segnoInParole(const QString &segno)
{
    const QString s = segno.trimmed();
    if (s == QLatin1String("+"))
        return QStringLiteral("più");
    if (s == QLatin1String("-"))
        return QStringLiteral("meno");
    if (s == QLatin1String("x"))
        return QStringLiteral("per");
    if (s == QLatin1String(":"))
        return QStringLiteral("diviso");
    if (s == QLatin1String("="))
        return QStringLiteral("uguale");
    if (s == QLatin1String("<"))
        return QStringLiteral("minore di");
    if (s == QLatin1String(">"))
        return QStringLiteral("maggiore di");
    // An unknown sign is returned trimmed.
    return s;
}

QString fraseDellaRiga(const Presentazione &p, const QString &risposta)
{
    const bool domanda = nascosto(risposta);
    if (!p.rigaSegni()) {
        QString posti[3];
        // The three posto values must be 0, 1 and 2 in some order for every place to be filled.
        posti[int(p.postoNumero1)] = p.numero1.trimmed();
        posti[int(p.postoNumero2)] = p.numero2.trimmed();
        posti[int(p.postoRisultato)] = domanda ? numeroNascosto : risposta.trimmed();
        const QStringList pezzi{posti[0], segnoInParole(p.segno), posti[1], segnoInParole(p.uguale), posti[2]};
        // The places sit at even positions 0, 2 and 4, so the hidden one is at 2 × posto. Without
        // traVirgole, a hidden place that is not last still gets a trailing comma.
        return unisci(pezzi, domanda ? 2 * int(p.postoRisultato) : -1, false);
    }
    const QString relazione = domanda ? segnoNascosto : segnoInParole(risposta);
    const QString operazione = segnoInParole(p.segnoOperazione);
    const QStringList pezzi = p.operazioneASinistra
        ? QStringList{p.numero4.trimmed(), operazione, p.numero6.trimmed(), relazione, p.numero8.trimmed()}
        : QStringList{p.numero4.trimmed(), relazione, p.numero6.trimmed(), operazione, p.numero8.trimmed()};
    // In a sign row the relation is the fourth piece when the operation is on the left, otherwise
    // the second.
    const int posto = p.operazioneASinistra ? 3 : 1;
    return unisci(pezzi, domanda ? posto : -1, true);
}

QString testoDellaRiga(const Presentazione &p)
{
    const QString nascosto = QStringLiteral("?");
    QStringList pezzi;
    if (!p.rigaSegni()) {
        QString posti[3];
        posti[int(p.postoNumero1)] = p.numero1.trimmed();
        posti[int(p.postoNumero2)] = p.numero2.trimmed();
        // The hidden place always shows "?", whatever has been typed so far.
        posti[int(p.postoRisultato)] = nascosto;
        pezzi = {posti[0], p.segno.trimmed(), posti[1], p.uguale.trimmed(), posti[2]};
    } else {
        const QString operazione = p.segnoOperazione.trimmed();
        pezzi = p.operazioneASinistra
            ? QStringList{p.numero4.trimmed(), operazione, p.numero6.trimmed(), nascosto, p.numero8.trimmed()}
            : QStringList{p.numero4.trimmed(), nascosto, p.numero6.trimmed(), operazione, p.numero8.trimmed()};
    }
    // The pieces are joined with single blanks and never with commas.
    return pezzi.join(QLatin1Char(' '));
}
