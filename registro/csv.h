#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;
class QIODevice;
class Registro;
struct FiltroRisposte;

// CSV as RFC 4180 writes it: commas between fields, CRLF between rows, a field
// in double quotes when it holds a comma, semicolon, quote or line break.
// Numbers go out bare with a point, so a spreadsheet reads them as numbers.

QString campoCsv(const QVariant &valore);
QString testoCsv(const QStringList &intestazione, const QVector<QVariantList> &righe);
// A view as the screen shows it: its header and columns, each cell's ruoloValore.
QString testoCsv(const QAbstractItemModel &modello);
// Every operation the filter picks, one row each, in UTF-8, written as the
// register hands them over: years of a class never sit in memory at once.
// False when the register could not be read or the device refused a write.
bool scriviRisposteCsv(QIODevice &uscita, const Registro &registro, const FiltroRisposte &filtro);
// UTF-8, replacing the file only once it is whole. False with the reason in errore.
bool scriviCsv(const QString &percorso, const QString &testo, QString *errore = nullptr);
