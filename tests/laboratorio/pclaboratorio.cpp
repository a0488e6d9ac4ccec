// One PC of the lab for the burst tests: its own register and outbox in the
// folder given, its own connection to the server named in the environment.
// It says "pronto" once the register is open, waits for a line on its input,
// then finishes its practices one after the other, a pause between them, as
// pupils at the end of a practice would, and waits for its outbox to drain.
// Last it prints one JSON object: the practices' ids, each save's time in
// milliseconds and the instant (ms since the epoch) it began; the exit code
// says whether the outbox drained.
//
//   pclaboratorio FOLDER PC PRACTICES PAUSE_MS
//   LAB_HOST, LAB_PORTA, LAB_CLASSE, LAB_RUOLO, LAB_PASSWORD
//
// Without LAB_HOST it is a PC without the lab's file, the register on the PC alone.

#include "platform/registrolaboratorio.h"
#include "platform/registrosqlite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

EsercitazioneRegistrata unaPratica(int pc, int numero)
{
    EsercitazioneRegistrata e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.quando = QDateTime::currentDateTime();
    e.nomeOperazione = QStringLiteral("MOLTIPLICAZIONI");
    e.codiceOperazione = 4;
    e.obiettivo = 1;
    e.livello = 1;
    e.finita = true;
    e.alunno = QStringLiteral("Alunno %1").arg(pc);
    for (int i = 0; i < 20; ++i) {
        RispostaRegistrata r;
        r.termine1 = (numero + i) % 10 + 1;
        r.termine2 = i % 10 + 1;
        r.tipo = QStringLiteral("x");
        r.modello = 1;
        r.incognita = QString::number(r.termine1 * r.termine2);
        r.riga = QStringLiteral("%1 x %2 = ?").arg(r.termine1).arg(r.termine2);
        r.risposte = {r.incognita};
        r.primaGiusta = true;
        r.secondi = 2;
        e.risposte.append(r);
        e.righe.append(r.riga);
    }
    return e;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 5) {
        std::fputs("pclaboratorio FOLDER PC PRACTICES PAUSE_MS\n", stderr);
        return 2;
    }
    const QDir cartella(argomenti.at(1));
    const int pc = argomenti.at(2).toInt();
    const int pratiche = argomenti.at(3).toInt();
    const int pausa = argomenti.at(4).toInt();

    ConfigurazioneLaboratorio c;
    c.host = qEnvironmentVariable("LAB_HOST");
    c.porta = qEnvironmentVariableIntValue("LAB_PORTA");
    c.tls = ModoTls::Preferito;
    c.classe = qEnvironmentVariable("LAB_CLASSE");
    c.ruoloAlunni = qEnvironmentVariable("LAB_RUOLO");
    c.passwordAlunni = qEnvironmentVariable("LAB_PASSWORD");
    LetturaLaboratorio lettura;
    if (!c.host.isEmpty())
        lettura.configurazione = c;
    const QString percorso = cartella.filePath(QStringLiteral("registro.sqlite"));
    // No name to wait for, and a short retry, so the test need not wait minutes.
    RegistroLaboratorio registro(std::make_unique<RegistroSqlite>(percorso), lettura,
                                 percorso + QStringLiteral(".da-inviare"),
                                 {std::chrono::milliseconds(0), std::chrono::milliseconds(200)});
    std::cout << "pronto" << std::endl;
    std::string via;
    std::getline(std::cin, via);

    QJsonArray ids;
    QJsonArray tempi;
    QJsonArray istanti;
    QElapsedTimer fine;
    QTimer passo;
    passo.setInterval(pausa);
    QObject::connect(&passo, &QTimer::timeout, [&] {
        const EsercitazioneRegistrata e = unaPratica(pc, int(ids.size()));
        istanti.append(double(QDateTime::currentMSecsSinceEpoch()));
        QElapsedTimer salvataggio;
        salvataggio.start();
        registro.salva(e);
        tempi.append(double(salvataggio.nsecsElapsed()) / 1e6);
        ids.append(e.id);
        if (ids.size() == pratiche) {
            passo.stop();
            fine.start();
        }
    });
    passo.start();

    QTimer controllo;
    auto esci = [&](bool svuotata) {
        controllo.stop();
        QJsonObject uscita;
        uscita.insert(QStringLiteral("ids"), ids);
        uscita.insert(QStringLiteral("tempi"), tempi);
        uscita.insert(QStringLiteral("istanti"), istanti);
        uscita.insert(QStringLiteral("locali"),
                      int(registro.esercitazioni(QStringLiteral("Alunno %1").arg(pc)).size()));
        uscita.insert(QStringLiteral("rimaste"), registro.laboratorio()->daInviare);
        uscita.insert(QStringLiteral("messaggio"), registro.laboratorio()->messaggio);
        std::cout << QJsonDocument(uscita).toJson(QJsonDocument::Compact).toStdString() << std::endl;
        QCoreApplication::exit(svuotata ? 0 : 1);
    };
    controllo.setInterval(20);
    QObject::connect(&controllo, &QTimer::timeout, [&] {
        if (ids.size() < pratiche)
            return;
        if (registro.laboratorio()->daInviare == 0)
            esci(true);
        else if (fine.elapsed() > 120000)
            esci(false);
    });
    controllo.start();
    return QCoreApplication::exec();
}
