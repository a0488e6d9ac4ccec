/*
 * Replays a pupil's timed answers to decide which facts are due for review and which are weak, and
 * builds a review plan from them. calcolaStati sorts the answers by time, groups them by fact and
 * feeds each group, oldest first, to registra, which keeps a step on the interval ladder and a due
 * date for each fact. The public queries all start from those states. scegliRipasso keeps only
 * facts the configuration can produce, takes due facts and then weak ones not yet due, up to
 * quotaRipasso, and fills the rest of the practice with drawn operations.
 */
#include "model/ripasso.h"

#include "model/configurazione.h"
#include "model/stato.h"
#include "platform/randomsource.h"
#include "platform/registro.h"

#include <algorithm>
#include <vector>

namespace {

// A draw that keeps landing on the fact before it (a level with very few
// pairs) is given up rather than looping; the usual draw then fills the rest.
constexpr int estrazioniPerVoce = 50;

// A fluent answer is a first answer right within soglia seconds. A slower or wrong answer sends
// the fact back to step 0, due the next day. A fluent answer on or after its due day, or the
// fact's first answer, climbs one step, never past the last interval, and sets the wait to that
// step's interval.
void registra(StatoFatto &stato, const Tentativo &tentativo, const QDate &giorno, double soglia)
{
    const bool inTempo = fluente(tentativo, soglia);
    stato.tentativi += 1;
    if (tentativo.primaGiusta)
        stato.giusteSubito += 1;
    stato.ultimo = giorno;
    stato.ultimoFluente = inTempo;
    if (!inTempo) {
        stato.passo = 0;
        stato.dovuto = giorno.addDays(1);
    } else if (!stato.dovuto.isValid() || giorno >= stato.dovuto) {
        // Only an answer on its day moves the fact on: ten fluent answers in
        // one practice do not make it known for three weeks.
        stato.passo = std::min(stato.passo + 1, int(intervalliRipasso.size()));
        // passo is at least 1 here, so the index stays within intervalliRipasso.
        stato.dovuto = giorno.addDays(intervalliRipasso[stato.passo - 1]);
    }
}

// One state per fact, in fact order.
QVector<StatoFatto> calcolaStati(const QVector<Tentativo> &storia, double soglia)
{
    // The fact kept beside its answer: sorting by fact reads no pointer.
    struct Voce
    {
        Fatto fatto;
        QDate giorno;
        const Tentativo *tentativo;
    };
    std::vector<Voce> ordinati;
    ordinati.reserve(storia.size());
    for (const Tentativo &t : storia) {
        // Without a time an answer has no place in the spacing.
        if (t.quando.isValid())
            ordinati.push_back({t.fatto, t.quando.date(), &t});
    }
    // Date order, then the facts apart keeping it. Stable both times: answers
    // of one practice share its time and keep their order.
    const auto prima = [](const Voce &x, const Voce &y) { return x.tentativo->quando < y.tentativo->quando; };
    // The sort is skipped when the answers already come in time order.
    if (!std::is_sorted(ordinati.begin(), ordinati.end(), prima))
        std::stable_sort(ordinati.begin(), ordinati.end(), prima);
    // Because this sort is stable, each fact's answers stay in time order, so registra sees them
    // oldest first and each fact forms one run.
    std::stable_sort(ordinati.begin(), ordinati.end(), [](const Voce &x, const Voce &y) { return x.fatto < y.fatto; });
    QVector<StatoFatto> stati;
    for (const Voce &v : ordinati) {
        if (stati.isEmpty() || stati.constLast().fatto != v.fatto) {
            stati.push_back(StatoFatto());
            stati.last().fatto = v.fatto;
        }
        registra(stati.last(), *v.tentativo, v.giorno, soglia);
    }
    return stati;
}

// Lower precisione comes first, and ties are broken by fact order so the result does not depend on
// the input order.
bool menoPreciso(const StatoFatto &x, const StatoFatto &y)
{
    if (x.precisione() != y.precisione())
        return x.precisione() < y.precisione();
    return x.fatto < y.fatto;
}

QVector<StatoFatto> dovutiOrdinati(const QVector<StatoFatto> &stati, const QDate &oggi)
{
    QVector<StatoFatto> dovuti;
    for (const StatoFatto &s : stati) {
        // Every state has a valid dovuto, since its first answer sets one; due means on or before
        // today, with the earliest due first.
        if (s.dovuto <= oggi)
            dovuti.push_back(s);
    }
    std::stable_sort(dovuti.begin(), dovuti.end(), [](const StatoFatto &x, const StatoFatto &y) {
        if (x.dovuto != y.dovuto)
            return x.dovuto < y.dovuto;
        return menoPreciso(x, y);
    });
    return dovuti;
}

QVector<StatoFatto> deboliOrdinati(const QVector<StatoFatto> &stati)
{
    QVector<StatoFatto> deboli;
    for (const StatoFatto &s : stati) {
        if (s.debole())
            deboli.push_back(s);
    }
    std::stable_sort(deboli.begin(), deboli.end(), menoPreciso);
    return deboli;
}

QVector<Fatto> soloFatti(const QVector<StatoFatto> &stati)
{
    QVector<Fatto> fatti;
    fatti.reserve(stati.size());
    for (const StatoFatto &s : stati)
        fatti.push_back(s.fatto);
    return fatti;
}

// Reads back the signs that segnoDi produces; any other type gives nothing, and callers skip that
// answer.
std::optional<Operazione> operazioneDelSegno(const QString &tipo)
{
    if (tipo == QLatin1String("+"))
        return Operazione::Addizione;
    if (tipo == QLatin1String("-"))
        return Operazione::Sottrazione;
    if (tipo == QLatin1String("x"))
        return Operazione::Moltiplicazione;
    if (tipo == QLatin1String(":"))
        return Operazione::Divisione;
    return std::nullopt;
}

} // namespace

bool fluente(const Tentativo &tentativo, double soglia)
{
    // An answer of exactly soglia seconds still counts as fluent.
    return tentativo.primaGiusta && tentativo.secondi <= soglia;
}

QVector<StatoFatto> statiFatti(const QVector<Tentativo> &storia, double soglia)
{
    return calcolaStati(storia, soglia);
}

QVector<Fatto> fattiDovuti(const QVector<Tentativo> &storia, const QDate &oggi, double soglia)
{
    return soloFatti(dovutiOrdinati(calcolaStati(storia, soglia), oggi));
}

QVector<Fatto> fattiDeboli(const QVector<Tentativo> &storia, double soglia)
{
    return soloFatti(deboliOrdinati(calcolaStati(storia, soglia)));
}

int contaDovuti(const QVector<Tentativo> &storia, const QDate &oggi, double soglia)
{
    const QVector<StatoFatto> stati = calcolaStati(storia, soglia);
    return int(std::count_if(stati.begin(), stati.end(), [&](const StatoFatto &s) { return s.dovuto <= oggi; }));
}

std::optional<int> giorniAlProssimoRipasso(const QVector<Tentativo> &storia, const Fatto &fatto, const QDate &oggi,
                                           double soglia)
{
    QVector<Tentativo> delFatto;
    for (const Tentativo &t : storia) {
        if (t.fatto == fatto)
            delFatto.push_back(t);
    }
    const QVector<StatoFatto> stati = calcolaStati(delFatto, soglia);
    if (stati.isEmpty())
        return std::nullopt;
    // Negative when the fact is overdue, 0 when it is due today; nothing when the fact has no
    // answer with a time.
    return int(oggi.daysTo(stati.constFirst().dovuto));
}

QVector<Fatto> PianoRipasso::fatti() const
{
    QVector<Fatto> risultato;
    risultato.reserve(voci.size());
    for (const VoceRipasso &v : voci)
        risultato.push_back(v.fatto);
    return risultato;
}

PianoRipasso scegliRipasso(const QVector<Tentativo> &storia, const QDate &oggi, double soglia,
                           const Configurazione &config, RandomSource &random)
{
    // A fact from another level or operation would break the practice's range.
    QVector<Tentativo> pertinenti;
    pertinenti.reserve(storia.size());
    for (const Tentativo &t : storia) {
        if (fattoPossibile(config, t.fatto))
            pertinenti.push_back(t);
    }
    PianoRipasso piano;
    if (pertinenti.isEmpty()) {
        piano.senzaStoria = true;
        return piano;
    }

    const QVector<StatoFatto> stati = calcolaStati(pertinenti, soglia);
    for (const StatoFatto &s : dovutiOrdinati(stati, oggi)) {
        if (piano.voci.size() >= quotaRipasso)
            break;
        piano.voci.push_back({s.fatto, Provenienza::Dovuto});
    }
    for (const StatoFatto &s : deboliOrdinati(stati)) {
        if (piano.voci.size() >= quotaRipasso)
            break;
        // Weak facts that are also due were already offered by the loop above; this check keeps
        // any fact from appearing twice.
        if (s.dovuto > oggi)
            piano.voci.push_back({s.fatto, Provenienza::Debole});
    }

    // Scratch state: generaOperandi writes its operands here and leaves the practice state
    // untouched.
    StatoEsercitazione prova;
    while (piano.voci.size() < operazioniPerEsercitazione) {
        std::optional<Fatto> estratto;
        // Each slot gets up to estrazioniPerVoce draws, and a draw equal to the entry before it is
        // retried. With a level holding a single pair, every draw after the first repeats, so
        // filling stops and the plan stays shorter than operazioniPerEsercitazione.
        for (int i = 0; i < estrazioniPerVoce && !estratto; ++i) {
            const std::optional<Operazione> operazione = scegliOperazione(config, random);
            // With no operation for the configuration's code no draw can succeed, so the slot
            // gives up at once.
            if (!operazione)
                break;
            generaOperandi(*operazione, config, prova, random);
            const Fatto fatto{*operazione, prova.termine1, prova.termine2};
            if (piano.voci.isEmpty() || piano.voci.constLast().fatto != fatto)
                estratto = fatto;
        }
        if (!estratto)
            break;
        piano.voci.push_back({*estratto, Provenienza::Estratto});
    }
    return piano;
}

int dovutiOggi(const Registro &registro, const QString &alunno, const QDate &oggi, double soglia)
{
    // A fact not answered for the longest interval is due whatever came before.
    const QDateTime dal = oggi.addDays(-intervalliRipasso.back()).startOfDay();
    QVector<Tentativo> storia;
    // Answers whose type is not a known sign are dropped.
    for (const TentativoRegistrato &t : registro.perRipasso(alunno, soglia, dal)) {
        if (const std::optional<Operazione> operazione = operazioneDelSegno(t.tipo))
            storia.push_back({{*operazione, t.termine1, t.termine2}, t.quando, t.primaGiusta, t.secondi});
    }
    return contaDovuti(storia, oggi, soglia);
}

void aggiungiTentativi(QVector<Tentativo> &storia, const EsercitazioneRegistrata &esercitazione)
{
    for (const RispostaRegistrata &r : esercitazione.risposte) {
        const std::optional<Operazione> operazione = operazioneDelSegno(r.tipo);
        if (!operazione)
            continue;
        // Every answer takes the practice's own time, so answers of one practice tie and keep
        // their recorded order under the stable sort.
        storia.push_back({{*operazione, r.termine1, r.termine2}, esercitazione.quando, r.primaGiusta, r.secondi});
    }
}
