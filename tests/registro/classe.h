#pragma once

// A small class in a register of its own, with figures worked out by hand.

#include "register/esercitazioni.h"

#include "platform/registrosqlite.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The views are asked on 10 December 2026 at noon: every practice below is
// in the last four weeks, none in the four before, so no pupil has a trend.
inline const QDateTime adessoClasse = giorno(2026, 12, 10, 12);

// Names that a CSV file has to quote, and an accent.
inline const QString anna = QStringLiteral("Anna \"la rossa\"");
inline const QString nicolo = QStringLiteral("Nicolò; bianchi");
inline const QString bruno = QStringLiteral("Bruno");
inline const QString zoe = QStringLiteral("Zoe");
inline const QStringList righeNicolo{QStringLiteral("7 x 8 = 54"), QStringLiteral("6 x 7 = 42")};

// Anna:   7x8 right 2 s, 7x8 right 4 s, 6x7 wrong 5 s   -> 2 of 3, median 4 s
// Nicolò: 7x8 wrong 6 s, 6x7 right 1 s                  -> 1 of 2, median 3.5 s
// Bruno:  ten times 2+3 taking 1..10 s, the first three right -> 3 of 10, median 5.5 s, needs help
// Zoe:    3+4 right 2 s, 7x8 right 3 s                  -> 2 of 2, median 2.5 s
// Nobody: 7x8 wrong 1 s, not a pupil of any row.
struct Classe
{
    QTemporaryDir cartella;
    std::unique_ptr<RegistroSqlite> registro;

    Classe()
    {
        registro = std::make_unique<RegistroSqlite>(QDir(cartella.path()).filePath(QStringLiteral("registro.sqlite")));
        const QString x = QStringLiteral("x");
        const QString piu = QStringLiteral("+");
        registro->salva(
            pratica(anna, giorno(2026, 12, 1),
                    {operazione(x, 7, 8, true, 2.0), operazione(x, 7, 8, true, 4.0), operazione(x, 6, 7, false, 5.0)}));
        EsercitazioneRegistrata diNicolo =
            pratica(nicolo, giorno(2026, 12, 5), {operazione(x, 7, 8, false, 6.0), operazione(x, 6, 7, true, 1.0)});
        diNicolo.righe = righeNicolo;
        registro->salva(diNicolo);
        QVector<RispostaRegistrata> dieci;
        for (int i = 1; i <= 10; ++i)
            dieci.append(operazione(piu, 2, 3, i <= 3, i));
        registro->salva(pratica(bruno, giorno(2026, 12, 5, 11), dieci));
        registro->salva(
            pratica(zoe, giorno(2026, 12, 8), {operazione(piu, 3, 4, true, 2.0), operazione(x, 7, 8, true, 3.0)}));
        registro->salva(pratica(QString(), giorno(2026, 12, 9), {operazione(x, 7, 8, false, 1.0)}));
    }
};
