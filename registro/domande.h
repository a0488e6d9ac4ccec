#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The questions the register's screen asks the teacher, each a dialog of the
// system; a test puts its own answers in their place.
struct Domande
{
    std::function<bool(QWidget *parent, const QString &domanda)> conferma;
    // The file to write; empty when the teacher cancelled.
    std::function<QString(QWidget *parent, const QString &nomeProposto)> fileCsv;
    std::function<std::optional<QString>(QWidget *parent, const QString &domanda, const QString &iniziale)> testo;
    std::function<std::optional<QDate>(QWidget *parent, const QString &domanda, const QDate &iniziale)> data;

    static Domande diSistema();
};

// The last 1 September on or before the day: where a school year begins.
QDate inizioAnnoScolastico(const QDate &oggi);
