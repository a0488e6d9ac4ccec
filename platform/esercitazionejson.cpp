/*
 * Converts a practice and its answers to and from one JSON object whose keys are the field names,
 * with each answer a nested object under "risposte". Reading fails only when the text is not an
 * object or its id is empty. A missing or mistyped field does not fail: it reads as 0, false or an
 * empty string.
 */
#include "platform/esercitazionejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString istante(const QDateTime &quando)
{
    // Converted to UTC first, so the text ends in Z and names the same instant whatever the PC's
    // time zone.
    return quando.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime daIstante(const QString &testo)
{
    // Text that does not parse gives an invalid QDateTime rather than a failure.
    return QDateTime::fromString(testo, Qt::ISODateWithMs).toLocalTime();
}

QJsonObject inJson(const RispostaRegistrata &r)
{
    // Every field is written, defaults included, so the object always has the full set of keys.
    return {
        {QStringLiteral("termine1"), r.termine1},
        {QStringLiteral("termine2"), r.termine2},
        {QStringLiteral("tipo"), r.tipo},
        {QStringLiteral("modello"), r.modello},
        {QStringLiteral("incognita"), r.incognita},
        {QStringLiteral("riga"), r.riga},
        {QStringLiteral("risposte"), QJsonArray::fromStringList(r.risposte)},
        {QStringLiteral("primaGiusta"), r.primaGiusta},
        {QStringLiteral("aiutoOfferto"), r.aiutoOfferto},
        {QStringLiteral("aiutoAccettato"), r.aiutoAccettato},
        {QStringLiteral("rifiuti"), r.rifiuti},
        {QStringLiteral("intervento"), r.intervento},
        {QStringLiteral("soluzioneMostrata"), r.soluzioneMostrata},
        {QStringLiteral("secondi"), r.secondi},
    };
}

RispostaRegistrata rispostaDa(const QJsonObject &o)
{
    RispostaRegistrata r;
    // toInt gives 0 for a missing value. An element that was not an object arrives here as an
    // empty object and reads as all zeros, false and empty strings.
    r.termine1 = o.value(QStringLiteral("termine1")).toInt();
    r.termine2 = o.value(QStringLiteral("termine2")).toInt();
    r.tipo = o.value(QStringLiteral("tipo")).toString();
    r.modello = o.value(QStringLiteral("modello")).toInt();
    r.incognita = o.value(QStringLiteral("incognita")).toString();
    r.riga = o.value(QStringLiteral("riga")).toString();
    r.risposte = elencoDa(o.value(QStringLiteral("risposte")));
    r.primaGiusta = o.value(QStringLiteral("primaGiusta")).toBool();
    r.aiutoOfferto = o.value(QStringLiteral("aiutoOfferto")).toBool();
    r.aiutoAccettato = o.value(QStringLiteral("aiutoAccettato")).toBool();
    r.rifiuti = o.value(QStringLiteral("rifiuti")).toInt();
    r.intervento = o.value(QStringLiteral("intervento")).toBool();
    r.soluzioneMostrata = o.value(QStringLiteral("soluzioneMostrata")).toBool();
    r.secondi = o.value(QStringLiteral("secondi")).toDouble();
    return r;
}

} // namespace

QStringList elencoDa(const QJsonValue &valore)
{
    QStringList elenco;
    const QJsonArray array = valore.toArray();
    for (const QJsonValue &v : array)
        elenco.append(v.toString());
    return elenco;
}

QByteArray inJson(const EsercitazioneRegistrata &e)
{
    QJsonArray risposte;
    for (const RispostaRegistrata &r : e.risposte)
        risposte.append(inJson(r));
    const QJsonObject o{
        {QStringLiteral("id"), e.id},
        {QStringLiteral("quando"), istante(e.quando)},
        {QStringLiteral("nomeOperazione"), e.nomeOperazione},
        {QStringLiteral("codiceOperazione"), e.codiceOperazione},
        {QStringLiteral("obiettivo"), e.obiettivo},
        {QStringLiteral("livello"), e.livello},
        {QStringLiteral("secondiTotali"), e.secondiTotali},
        {QStringLiteral("giudizio"), e.giudizio},
        {QStringLiteral("righe"), QJsonArray::fromStringList(e.righe)},
        {QStringLiteral("finita"), e.finita},
        {QStringLiteral("ripasso"), e.ripasso},
        {QStringLiteral("alunno"), e.alunno},
        {QStringLiteral("risposte"), risposte},
    };
    // Compact output has no line breaks, so the file and the bound parameter each hold one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<EsercitazioneRegistrata> esercitazioneDa(const QByteArray &json)
{
    const QJsonDocument documento = QJsonDocument::fromJson(json);
    if (!documento.isObject())
        return std::nullopt;
    const QJsonObject o = documento.object();
    EsercitazioneRegistrata e;
    e.id = o.value(QStringLiteral("id")).toString();
    // The id names the outbox file and tells the server a practice was sent twice, so there is no
    // practice without one.
    if (e.id.isEmpty())
        return std::nullopt;
    e.quando = daIstante(o.value(QStringLiteral("quando")).toString());
    e.nomeOperazione = o.value(QStringLiteral("nomeOperazione")).toString();
    e.codiceOperazione = o.value(QStringLiteral("codiceOperazione")).toInt();
    e.obiettivo = o.value(QStringLiteral("obiettivo")).toInt();
    e.livello = o.value(QStringLiteral("livello")).toInt();
    e.secondiTotali = o.value(QStringLiteral("secondiTotali")).toInt();
    e.giudizio = o.value(QStringLiteral("giudizio")).toString();
    e.righe = elencoDa(o.value(QStringLiteral("righe")));
    e.finita = o.value(QStringLiteral("finita")).toBool();
    e.ripasso = o.value(QStringLiteral("ripasso")).toBool();
    e.alunno = o.value(QStringLiteral("alunno")).toString();
    const QJsonArray risposte = o.value(QStringLiteral("risposte")).toArray();
    // An element that is not an object still adds an answer, read from an empty object.
    for (const QJsonValue &r : risposte)
        e.risposte.append(rispostaDa(r.toObject()));
    return e;
}
