/*
 * Checks the pupil's answer, times the operation and completes its log line in the shared practice
 * record. verificaRisposta times only a right answer, while mostraSoluzione always does; both then
 * append the pads, dot leader and seconds that registraTempo leaves in the record. rigaCorrente
 * picks the line by operazioniEseguite, so that counter must name the current operation before
 * either call.
 */
#include "model/valutazione.h"

#include "model/stato.h"
#include "model/testi.h"
#include "platform/clock.h"

#include <cmath>

QString *rigaCorrente(StatoEsercitazione &stato)
{
    // Valid indices are 0 to ultimaRigaLog (90); outside that range callers get null and leave the
    // log untouched.
    if (stato.operazioniEseguite < 0 || stato.operazioniEseguite > ultimaRigaLog)
        return nullptr;
    return &stato.righeOperazioni[stato.operazioniEseguite];
}

void registraTempo(StatoEsercitazione &stato, const Clock &clock)
{
    stato.fineOperazione = clock.secondsSinceMidnight();
    // Two wall-clock readings would count midnight, daylight saving and a
    // clock set by hand as time spent on the operation.
    stato.secondiParziali = std::floor(clock.monotonicSeconds() - stato.inizioCronometro);
    // The floor drops the fraction: 4.9 seconds become 4, stored as the text " 4".
    stato.testoSecondi = S(int(stato.secondiParziali));
    stato.secondiTotali += stato.secondiParziali;
    // The running total is written to the exercise's row only while numeroEsercizio indexes one of
    // the six rows.
    if (stato.numeroEsercizio >= 0 && stato.numeroEsercizio < int(stato.righeEsercizi.size()))
        stato.righeEsercizi[stato.numeroEsercizio] = S(int(stato.secondiTotali));
    stato.spazioSecondi = stato.secondiParziali < 10 ? QStringLiteral(" ") : QString();
    const QString *riga = rigaCorrente(stato);
    const int lunghezza = riga ? int(riga->size()) : 0;
    // The leader is measured before the caller appends the answer, so a 30-character line gets 8
    // dots and one of 38 or more gets none.
    stato.riempimentoRiga = lunghezza < 38 ? QString(38 - lunghezza, QLatin1Char('.')) : QString();
}

bool verificaRisposta(StatoEsercitazione &stato, QString &segnoEsito, const Clock &clock)
{
    // Only outer blanks are ignored: " 12" matches "12", but "012" does not.
    const bool esatta = Trim(stato.rispostaAttesa) == Trim(stato.rispostaData);
    if (esatta) {
        stato.risposteEsatte += 1;
        segnoEsito = QStringLiteral("  ");
        calcolaSpazi(stato);
        registraTempo(stato, clock);
        if (QString *riga = rigaCorrente(stato)) {
            *riga += stato.spazioRispostaData + stato.rispostaData + segnoEsito + stato.riempimentoRiga
                + QStringLiteral(" (s.") + stato.spazioSecondi + Trim(stato.testoSecondi) + QStringLiteral(")");
        }
    } else {
        segnoEsito = QStringLiteral("* ");
        stato.risposteErrate += 1;
        // A wrong answer is not timed, so the stopwatch keeps running from inizioCronometro until
        // a later right answer or shown solution.
        calcolaSpazi(stato);
        if (QString *riga = rigaCorrente(stato))
            *riga += stato.spazioRispostaData + stato.rispostaData + segnoEsito;
    }
    return esatta;
}

void mostraSoluzione(StatoEsercitazione &stato, const Clock &clock)
{
    registraTempo(stato, clock);
    if (QString *riga = rigaCorrente(stato)) {
        *riga += stato.spazioRispostaAttesa + stato.rispostaAttesa + QStringLiteral("°  ") + stato.riempimentoRiga
            + QStringLiteral("(s.") + stato.spazioSecondi + Trim(stato.testoSecondi) + QStringLiteral(")");
    }
}

QString testoTempoParziale(const StatoEsercitazione &stato)
{
    // At 99 seconds or more the text is fixed at "99", so the partial time never needs more than
    // two digits.
    return stato.secondiParziali >= 99 ? QStringLiteral("99") : stato.testoSecondi;
}

QString testoTempoTotale(const StatoEsercitazione &stato)
{
    if (stato.secondiTotali >= 999)
        return QStringLiteral("999");
    // Within range, the row already holds S of the total written by registraTempo.
    if (stato.numeroEsercizio >= 0 && stato.numeroEsercizio < int(stato.righeEsercizi.size()))
        return stato.righeEsercizi[stato.numeroEsercizio];
    return S(int(stato.secondiTotali));
}
