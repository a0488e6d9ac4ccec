/*
 * Turns values, tables and item models into CSV text, and streams the register's answers to a
 * device in blocks. campoCsv formats one field and rigaCsv joins fields into a row ending in CRLF.
 * Every path, headers included, passes through these two, so quoting is the same everywhere.
 * scriviCsv writes a whole text to a file through salvaFile.
 */
#include "registro/csv.h"

#include "platform/registro.h"
#include "registro/ruoli.h"

#include "platform/salvataggio.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QIODevice>

QString campoCsv(const QVariant &valore)
{
    // Numbers, booleans and dates are formatted by type and never quoted; every other type goes
    // through toString and the quoting below.
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return QString::number(valore.toLongLong());
    // Up to 12 significant digits in the shortest form: 0.1 gives "0.1", and 1e20 gives "1e+20".
    case QMetaType::Double: return QString::number(valore.toDouble(), 'g', 12);
    case QMetaType::Bool: return valore.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Converted to local time before formatting, down to the minute with no seconds.
    case QMetaType::QDateTime: return valore.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case QMetaType::QDate: return valore.toDate().toString(Qt::ISODate);
    default: break;
    }
    QString testo = valore.toString();
    static const QString speciali = QStringLiteral(",;\"\r\n");
    const bool daQuotare = std::any_of(testo.cbegin(), testo.cend(), [](QChar c) { return speciali.contains(c); });
    if (!daQuotare)
        return testo;
    // Inner quotes are doubled, so a"b becomes "a""b". An empty or null value gives an empty
    // field.
    testo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

namespace {
QString rigaCsv(const QVariantList &campi)
{
    QStringList testi;
    for (const QVariant &campo : campi)
        testi << campoCsv(campo);
    // Every row, the last one included, ends with CRLF.
    return testi.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString intestazioneCsv(const QStringList &intestazione)
{
    QVariantList titoli;
    for (const QString &titolo : intestazione)
        titoli << titolo;
    return rigaCsv(titoli);
}
} // namespace

QString testoCsv(const QStringList &intestazione, const QVector<QVariantList> &righe)
{
    QString testo = intestazioneCsv(intestazione);
    for (const QVariantList &campi : righe)
        testo += rigaCsv(campi);
    return testo;
}

QString testoCsv(const QAbstractItemModel &modello)
{
    QStringList intestazione;
    for (int c = 0; c < modello.columnCount(); ++c)
        intestazione << modello.headerData(c, Qt::Horizontal).toString().simplified(); // one line a title
    QVector<QVariantList> righe;
    for (int r = 0; r < modello.rowCount(); ++r) {
        QVariantList campi;
        for (int c = 0; c < modello.columnCount(); ++c)
            campi << modello.index(r, c).data(ruoloValore);
        righe << campi;
    }
    return testoCsv(intestazione, righe);
}

bool scriviRisposteCsv(QIODevice &uscita, const Registro &registro, const FiltroRisposte &filtro)
{
    const QStringList intestazione{
        QStringLiteral("Esercitazione"), QStringLiteral("Data"),
        QStringLiteral("Alunno"),        QStringLiteral("Operazione"),
        QStringLiteral("Riga"),          QStringLiteral("Primo termine"),
        QStringLiteral("Segno"),         QStringLiteral("Secondo termine"),
        QStringLiteral("Risposte date"), QStringLiteral("Giusta al primo tentativo"),
        QStringLiteral("Secondi"),
    };
    bool scritto = uscita.write(intestazioneCsv(intestazione).toUtf8()) >= 0;
    // Rows go out in blocks: one write a row would cost more than the rows.
    QByteArray blocco;
    // Writes the block and empties it. Once a write has failed, later blocks are dropped without
    // writing, and versa keeps returning false.
    auto versa = [&]() {
        scritto = scritto && uscita.write(blocco) == blocco.size();
        blocco.clear();
        return scritto;
    };
    const bool letto = registro.perOgniRisposta(filtro, [&](const RispostaEsportata &r) {
        const RispostaRegistrata &o = r.risposta;
        blocco += rigaCsv({r.esercitazione, r.quando, r.alunno, r.nomeOperazione, o.riga, o.termine1, o.tipo,
                           o.termine2, o.risposte.join(QLatin1Char(' ')), o.primaGiusta, o.secondi})
                      .toUtf8();
        // The block grows until it reaches 64 KiB and is then flushed; from then on the callback
        // returns versa's result, which is false after a failed write.
        return blocco.size() < (1 << 16) || versa();
    });
    // The last partial block is written only when reading the register succeeded.
    return letto && versa();
}

bool scriviCsv(const QString &percorso, const QString &testo, QString *errore)
{
    const QByteArray utf8 = testo.toUtf8();
    // The callback reports success only when every byte was written.
    return salvaFile(
        percorso, [&utf8](QIODevice &file) { return file.write(utf8) == utf8.size(); }, errore);
}
