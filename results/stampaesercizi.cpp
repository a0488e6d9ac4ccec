#include "results/stampaesercizi.h"

#include "model/stato.h"
#include "platform/printer.h"

#include <QtGlobal>
#include <array>

namespace {
constexpr double margineSinistro = 1000;
constexpr double inizioOperazioni = 2000;
// One time line per exercise, at fixed heights whatever was done.
constexpr std::array<double, 3> altezzeTempi{13000, 13500, 14000};
} // namespace

QString messaggioAlmenoDieci()
{
    return QStringLiteral("Esegui almeno 10 operazioni. ");
}

QString messaggioMancaCourier()
{
    return QStringLiteral("Devi installare il font Courier o il font Courier New");
}

void stampaIntestazione(Printer &printer, const QString &nomeAlunno, const QString &dataOra)
{
    printer.setCurrentX(margineSinistro);
    printer.setCurrentY(1000);
    printer.setFontSize(16);
    const QString nome =
        nomeAlunno.isEmpty() ? QStringLiteral("Nome '...................") : QStringLiteral("Nome ") + nomeAlunno;
    const QString data = QStringLiteral("    Data di stampa ") + dataOra;
    // A header wider than the paper (the dotted placeholder and a long date)
    // would lose the time at the right edge: the date then goes on a line of its own.
    const double larghezza = printer.printableWidthTwips();
    if (larghezza > 0 && margineSinistro + printer.textWidth(nome + data) > larghezza) {
        printer.print(nome);
        printer.setCurrentX(margineSinistro);
        printer.print(data.trimmed(), false);
    } else if (!nomeAlunno.isEmpty()) {
        printer.print(nome + data);
    } else {
        printer.print(nome + data, false);
    }
}

bool stampaEsercizi(Printer &printer, const StatoEsercitazione &stato, const QString &nomeAlunno,
                    const QString &dataOra)
{
    const QString courier = findCourier(printer.fontNames());
    if (courier.isEmpty())
        return false;
    printer.setFontName(courier);
    // The header is regular on every print, also when a printer keeps the bold
    // of an earlier page.
    printer.setFontBold(false);
    stampaIntestazione(printer, nomeAlunno, dataOra);

    printer.setFontSize(12);
    printer.setFontBold(true);
    printer.setCurrentY(inizioOperazioni);
    const int ultima = qBound(0, stato.operazioniEseguite, ultimaRigaLog);
    for (int i = 1; i <= ultima; ++i) {
        if (i == 1 || i == 11 || i == 21) {
            printer.newLine();
            printer.setCurrentX(margineSinistro);
            printer.print(QStringLiteral("Esercizio n.%1").arg(i / 10 + 1));
        }
        printer.setCurrentX(margineSinistro);
        printer.print(stato.righeOperazioni[i]);
    }

    for (int k = 1; k <= 3; ++k) {
        printer.setCurrentX(margineSinistro);
        printer.setCurrentY(altezzeTempi[k - 1]);
        printer.print(QStringLiteral("Eser. n.%1: Tempo tot. ").arg(k) + stato.righeEsercizi[k]
                      + QStringLiteral(" secondi"));
    }
    return true;
}
