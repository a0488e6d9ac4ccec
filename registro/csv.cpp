#include "registro/csv.h"

#include "platform/registro.h"
#include "registro/ruoli.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QSaveFile>

QString campoCsv(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: return QString::number(valore.toLongLong());
    case QMetaType::Double: return QString::number(valore.toDouble(), 'g', 12);
    case QMetaType::Bool: return valore.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime: return valore.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case QMetaType::QDate: return valore.toDate().toString(Qt::ISODate);
    default: break;
    }
    QString testo = valore.toString();
    static const QString speciali = QStringLiteral(",;\"\r\n");
    const bool daQuotare = std::any_of(testo.cbegin(), testo.cend(), [](QChar c) { return speciali.contains(c); });
    if (!daQuotare)
        return testo;
    testo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

QString testoCsv(const QStringList &intestazione, const QVector<QVariantList> &righe)
{
    auto riga = [](const QVariantList &campi) {
        QStringList testi;
        for (const QVariant &campo : campi)
            testi << campoCsv(campo);
        return testi.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QVariantList titoli;
    for (const QString &titolo : intestazione)
        titoli << titolo;
    QString testo = riga(titoli);
    for (const QVariantList &campi : righe)
        testo += riga(campi);
    return testo;
}

QString testoCsv(const QAbstractItemModel &modello)
{
    QStringList intestazione;
    for (int c = 0; c < modello.columnCount(); ++c)
        intestazione << modello.headerData(c, Qt::Horizontal).toString();
    QVector<QVariantList> righe;
    for (int r = 0; r < modello.rowCount(); ++r) {
        QVariantList campi;
        for (int c = 0; c < modello.columnCount(); ++c)
            campi << modello.index(r, c).data(ruoloValore);
        righe << campi;
    }
    return testoCsv(intestazione, righe);
}

QString testoCsv(const QVector<RispostaEsportata> &risposte)
{
    const QStringList intestazione{
        QStringLiteral("Esercitazione"), QStringLiteral("Data"),
        QStringLiteral("Alunno"),        QStringLiteral("Operazione"),
        QStringLiteral("Riga"),          QStringLiteral("Primo termine"),
        QStringLiteral("Segno"),         QStringLiteral("Secondo termine"),
        QStringLiteral("Risposte date"), QStringLiteral("Giusta al primo tentativo"),
        QStringLiteral("Secondi"),
    };
    QVector<QVariantList> righe;
    for (const RispostaEsportata &r : risposte) {
        const RispostaRegistrata &o = r.risposta;
        righe << QVariantList{r.esercitazione,  r.quando,   r.alunno,
                              r.nomeOperazione, o.riga,     o.termine1,
                              o.tipo,           o.termine2, o.risposte.join(QLatin1Char(' ')),
                              o.primaGiusta,    o.secondi};
    }
    return testoCsv(intestazione, righe);
}

bool scriviCsv(const QString &percorso, const QString &testo, QString *errore)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo.toUtf8()) < 0 || !file.commit()) {
        if (errore)
            *errore = file.errorString();
        return false;
    }
    return true;
}
