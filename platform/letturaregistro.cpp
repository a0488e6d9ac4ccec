/*
 * Shared helpers for the register's back ends: they turn the teacher's filter into SQL conditions
 * with bound values, run prepared statements, and read query rows into practices, answers and view
 * figures by fixed column positions. Each reader takes a query already on a row, so callers must
 * select columns in the order that reader expects. The class and facts views are built in two
 * passes: counts go into hashes keyed by pupil name or by fact key, then medians and sorted names
 * are added. Medians come from grouped (value, count) pairs, not from every single answer.
 */
#include "platform/letturaregistro.h"

#include "platform/esercitazionejson.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

QString istante(const QDateTime &quando)
{
    // Converting to UTC first gives every stored instant the same offset and format, so the
    // strings sort in time order.
    return quando.toUTC().toString(Qt::ISODateWithMs);
}

QString inizioGiorno(const QDate &giorno)
{
    // startOfDay is local midnight of that day, stored as the matching UTC instant.
    return istante(giorno.startOfDay());
}

double medianaDa(const QVector<QPair<double, int>> &valori)
{
    int totale = 0;
    for (const auto &v : valori)
        totale += v.second;
    if (totale == 0)
        return 0;
    // With totale 4, primo is 2 and secondo is 3, the two middle positions. With totale 5, both
    // are 3, the single middle one.
    const int primo = (totale + 1) / 2; // 1-based positions
    const int secondo = (totale + 2) / 2;
    double x = 0;
    double y = 0;
    int visti = 0;
    for (const auto &[valore, quanti] : valori) {
        // A group covers positions visti+1 to visti+quanti. For {(1.0,2),(3.0,2)}, position 2
        // falls in the first group (x=1) and position 3 in the second (y=3), so the median is 2.
        if (visti < primo && primo <= visti + quanti)
            x = valore;
        if (visti < secondo && secondo <= visti + quanti) {
            y = valore;
            // Stop once the later position is found: the earlier one never lies past it.
            break;
        }
        visti += quanti;
    }
    return primo == secondo ? x : (x + y) / 2;
}

void ordinaNomi(QStringList &nomi)
{
    // A default QCollator compares by the locale's rules rather than by code point, so accented or
    // differently cased names fall where a reader expects them.
    QCollator collator;
    std::sort(nomi.begin(), nomi.end(), collator);
}

void aggiungiFiltro(Filtro &f, const FiltroRisposte &filtro, bool tipoSenzaIndice)
{
    // An unset alunno adds no condition. An empty one selects practices that have no pupil, with
    // nothing to bind.
    if (filtro.alunno) {
        if (filtro.alunno->isEmpty())
            f.condizione += QStringLiteral(" AND e.alunno IS NULL");
        else
            f.aggiungi(QStringLiteral("a.nome = :alunno"), QStringLiteral(":alunno"), *filtro.alunno);
    }
    if (!filtro.tipo.isEmpty())
        f.aggiungi(tipoSenzaIndice ? QStringLiteral("r.tipo || '' = :tipo") : QStringLiteral("r.tipo = :tipo"),
                   QStringLiteral(":tipo"), filtro.tipo);
    if (filtro.dal.isValid())
        f.aggiungi(QStringLiteral("e.quando >= :dal"), QStringLiteral(":dal"), inizioGiorno(filtro.dal));
    if (filtro.al.isValid())
        f.aggiungi(QStringLiteral("e.quando < :al"), QStringLiteral(":al"), inizioGiorno(filtro.al.addDays(1)));
}

bool esegui(QSqlDatabase &db, QSqlError &errore, const QString &sql,
            std::initializer_list<QPair<QString, QVariant>> valori, int *modificate)
{
    QSqlQuery query(db);
    // Values are bound even when prepare failed. ok then stays false, exec is skipped, and
    // lastError reports the prepare failure.
    bool ok = query.prepare(sql);
    for (const auto &[nome, valore] : valori)
        query.bindValue(nome, valore);
    ok = ok && query.exec();
    if (!ok) {
        errore = query.lastError();
        return false;
    }
    // The affected row count is read only after a successful exec, and only for callers that asked
    // for it.
    if (modificate)
        *modificate = query.numRowsAffected();
    return true;
}

// Fourteen columns. rispostaDa reads them from its primo offset onward, so their order here must
// match its reads.
const QString colonneRisposta =
    QStringLiteral("r.termine1, r.termine2, r.tipo, r.modello, r.incognita, r.riga, r.date, r.prima_giusta,"
                   " r.aiuto_offerto, r.aiuto_accettato, r.rifiuti, r.intervento, r.soluzione_mostrata, r.secondi");

RispostaRegistrata rispostaDa(const QSqlQuery &q, int primo)
{
    RispostaRegistrata r;
    r.termine1 = q.value(primo).toInt();
    r.termine2 = q.value(primo + 1).toInt();
    r.tipo = q.value(primo + 2).toString();
    r.modello = q.value(primo + 3).toInt();
    r.incognita = q.value(primo + 4).toString();
    r.riga = q.value(primo + 5).toString();
    // The date column holds JSON array text. Text that does not parse gives an empty array.
    r.risposte = elencoDa(QJsonDocument::fromJson(q.value(primo + 6).toString().toUtf8()).array());
    r.primaGiusta = q.value(primo + 7).toBool();
    r.aiutoOfferto = q.value(primo + 8).toBool();
    r.aiutoAccettato = q.value(primo + 9).toBool();
    r.rifiuti = q.value(primo + 10).toInt();
    r.intervento = q.value(primo + 11).toBool();
    r.soluzioneMostrata = q.value(primo + 12).toBool();
    r.secondi = q.value(primo + 13).toDouble();
    return r;
}

void rispostaEsportataDa(RispostaEsportata &x, const QSqlQuery &q, QDateTime (*daIstante)(const QVariant &))
{
    // A practice's twenty rows share its fields: read them once.
    const QString uuid = q.value(0).toString();
    // x keeps its values between calls. The practice fields are read again only when the uuid
    // differs from the last row's.
    if (uuid != x.esercitazione) {
        x.esercitazione = uuid;
        x.quando = daIstante(q.value(1));
        x.alunno = q.value(2).toString();
        x.nomeOperazione = q.value(3).toString();
    }
    // The answer's columns start at 4, after the four practice columns.
    x.risposta = rispostaDa(q, 4);
}

EsercitazioneRegistrata esercitazioneDaRiga(const QSqlQuery &q, const QDateTime &quando)
{
    EsercitazioneRegistrata e;
    // Column 1 holds the instant, which the back end decodes in its own form and passes in as
    // quando. That is why the reads skip from 0 to 2.
    e.id = q.value(0).toString();
    e.quando = quando;
    e.nomeOperazione = q.value(2).toString();
    e.codiceOperazione = q.value(3).toInt();
    e.obiettivo = q.value(4).toInt();
    e.livello = q.value(5).toInt();
    e.secondiTotali = q.value(6).toInt();
    e.giudizio = q.value(7).toString();
    e.finita = q.value(8).toBool();
    e.ripasso = q.value(9).toBool();
    e.alunno = q.value(10).toString();
    return e;
}

RiassuntoEsercitazione riassuntoDa(const QSqlQuery &q, const QDateTime &quando)
{
    RiassuntoEsercitazione r;
    r.id = q.value(0).toString();
    r.quando = quando;
    r.nomeOperazione = q.value(2).toString();
    r.operazioni = q.value(3).toInt();
    r.precisione = q.value(4).toDouble();
    r.secondiMediani = q.value(5).toDouble();
    r.finita = q.value(6).toBool();
    r.ripasso = q.value(7).toBool();
    return r;
}

void contaEsercitazioni(QHash<QString, RigaClasse> &perNome, const QSqlQuery &q, const QDateTime &ultima)
{
    // operator[] creates the row the first time a name appears. A later row for the same name
    // overwrites its counts.
    RigaClasse &riga = perNome[q.value(0).toString()];
    riga.alunno = q.value(0).toString();
    riga.esercitazioni = q.value(1).toInt();
    riga.finite = q.value(2).toInt();
    riga.ultima = ultima;
}

QVector<RigaClasse> righeClasse(QHash<QString, RigaClasse> &perNome, const QHash<QString, ContiAlunno> &conti)
{
    for (auto it = conti.cbegin(); it != conti.cend(); ++it) {
        const ContiAlunno &c = it.value();
        // A pupil in conti who was never counted by contaEsercitazioni still gets a row here,
        // created by operator[], holding only the answer figures.
        RigaClasse &riga = perNome[it.key()];
        // Accuracy is answers right at the first try over all answers. For example, 15 of 20 gives
        // 0.75; a pupil with no answers gets 0.
        riga.precisione = c.tutte > 0 ? double(c.giuste) / c.tutte : 0;
        riga.secondiMediani = medianaDa(c.tempi);
        const double precisioneRecente = c.recenti > 0 ? double(c.giusteRecenti) / c.recenti : 0;
        // The trend is set only when both periods have answers. For example, a recent 0.8 against
        // an earlier 0.6 gives about 0.2.
        if (c.recenti > 0 && c.precedenti > 0)
            riga.andamento = precisioneRecente - double(c.giustePrecedenti) / c.precedenti;
        riga.serveAiuto = serveAiuto(c.recenti, precisioneRecente, riga.andamento);
    }

    QVector<RigaClasse> righe;
    // Rows come out in collated name order, not in the hash's order.
    QStringList nomi = perNome.keys();
    ordinaNomi(nomi);
    for (const QString &nome : nomi)
        righe.append(perNome.value(nome));
    return righe;
}

namespace {

QString chiave(const QVariant &tipo, const QVariant &a, const QVariant &b)
{
    // The key is built from the raw column values in the same way in celleDa and aggiungiMancati,
    // so the same fact gives the same key in both.
    return tipo.toString() + QLatin1Char(' ') + a.toString() + QLatin1Char(' ') + b.toString();
}

} // namespace

CelleFatti celleDa(QSqlQuery &query)
{
    CelleFatti fatti;
    QVector<CellaFatto> &celle = fatti.celle;
    QVector<QPair<double, int>> tempi;
    // chiudi sets the median of the cell just ended from its gathered times, then clears them. It
    // runs before each new cell and once after the last row.
    auto chiudi = [&]() {
        if (!celle.isEmpty())
            celle.last().secondiMediani = medianaDa(tempi);
        tempi.clear();
    };
    while (query.next()) {
        const QString tipo = query.value(0).toString();
        const int a = query.value(1).toInt();
        const int b = query.value(2).toInt();
        // A new cell starts whenever the type or either term changes, so rows must arrive grouped
        // by fact.
        if (celle.isEmpty() || celle.last().tipo != tipo || celle.last().a != a || celle.last().b != b) {
            chiudi();
            CellaFatto cella;
            cella.tipo = tipo;
            cella.a = a;
            cella.b = b;
            // The index stores the new cell's position, which is celle.size() just before the
            // append.
            fatti.indice.insert(chiave(query.value(0), query.value(1), query.value(2)), int(celle.size()));
            celle.append(cella);
        }
        CellaFatto &cella = celle.last();
        const int quante = query.value(4).toInt();
        // Each row is one time value with the number of tries that took it, the (value, count)
        // form medianaDa reads.
        tempi.append({query.value(3).toDouble(), quante});
        cella.tentativi += quante;
        cella.giusteSubito += query.value(5).toInt();
        cella.fluenti += query.value(6).toInt();
    }
    chiudi();
    return fatti;
}

void aggiungiMancati(CelleFatti &fatti, QSqlQuery &mancati)
{
    while (mancati.next()) {
        // Rows for facts that are not in the grid get -1 and are skipped.
        const int i = fatti.indice.value(chiave(mancati.value(0), mancati.value(1), mancati.value(2)), -1);
        if (i >= 0)
            fatti.celle[i].alunniInDifficolta.append(mancati.value(3).toString());
    }
    // Names are sorted once, after all the rows are in.
    for (CellaFatto &cella : fatti.celle)
        ordinaNomi(cella.alunniInDifficolta);
}
