// Saves practices into the register over and over until it is killed, and
// prints the id of each practice the register reported as written: the victim
// of test_registro_kill.
//   registro_writer PATH

#include "register/esercitazioni.h"

#include "platform/registrosqlite.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: registro_writer PATH\n");
        return 2;
    }
    std::puts("pronto");
    std::fflush(stdout);
    // Opened after the signal, so kills land in the opening and the first migration too.
    RegistroSqlite registro(QString::fromLocal8Bit(argv[1]));
    const QString nomi[] = {QStringLiteral("Anna"), QStringLiteral("Bruno"), QString()};
    // A bound of its own, so a test that fails to kill it leaves no process behind.
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; tempo.elapsed() < 30000; ++i) {
        EsercitazioneRegistrata e = pratica(nomi[i % 3], giorno(2026, 12, 1 + i % 28),
                                            {operazione(QStringLiteral("x"), i % 10, 7, i % 2 == 0, 1.5),
                                             operazione(QStringLiteral("x"), 7, i % 10, true, 2.5),
                                             operazione(QStringLiteral("+"), i, 1, false, 3.5)});
        e.righe = {QStringLiteral("riga uno"), QStringLiteral("riga due")};
        if (registro.salva(e) == Esito::Fatto) {
            std::printf("salvata %s\n", qPrintable(e.id));
            std::fflush(stdout);
        }
    }
    return 0;
}
