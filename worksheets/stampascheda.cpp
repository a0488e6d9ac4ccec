#include "worksheets/stampascheda.h"

#include "platform/printer.h"
#include "worksheets/schede.h"

QString messaggioSenzaCourier()
{
    return QStringLiteral("Devi installare il font Courier o il font Courier New");
}

PosizioneRiga posizioneRigaScheda(int n)
{
    // For n = 45: colonna 1, blocco 14/10 = 1, riga 4, so the line prints at left 6000, top 2000 +
    // 4500 + 1600 = 8100.
    const int colonna = (n - 1) / 30;
    const int blocco = ((n - 1) % 30) / 10;
    const int riga = (n - 1) % 10;
    return {1000 + 5000 * colonna, 2000 + 4500 * blocco + 400 * riga};
}

bool stampaIntestazioneScheda(Printer &printer, const QString &testoObiettivo)
{
    printer.setFontName(QStringLiteral("Courier"));
    printer.setCurrentX(1000);
    printer.setCurrentY(1000);
    printer.setFontSize(14);
    printer.print(QStringLiteral("Cognome e nome: "), false);
    printer.setCurrentX(1000);
    printer.setCurrentY(1500);
    printer.setFontSize(12);
    printer.print(testoObiettivo);
    // Only the printer's state after the heading is checked.
    return printer.isValid();
}

EsitoStampaScheda stampaScheda(Printer &printer, const QString &testoObiettivo,
                               const std::array<QString, righeLog> &righe, int tipoStampaScheda)
{
    const QString courier = findCourier(printer.fontNames());
    if (courier.isEmpty())
        return EsitoStampaScheda::SenzaCourier;
    printer.setFontName(courier);
    printer.setFontBold(false);
    if (!stampaIntestazioneScheda(printer, testoObiettivo))
        return EsitoStampaScheda::IntestazioneFallita;

    printer.setFontSize(tipoStampaScheda == 1 ? 12 : 10);
    for (int n = 1; n <= righePerScheda; ++n) {
        const PosizioneRiga posizione = posizioneRigaScheda(n);
        printer.setCurrentX(posizione.left);
        printer.setCurrentY(posizione.top);
        // righe is indexed from 1, so element 0 is never printed.
        printer.print(righe[n]);
    }

    printer.setFontSize(8);
    printer.setCurrentX(1000);
    printer.setCurrentY(15100);
    printer.print(testoObiettivo);
    return EsitoStampaScheda::Disegnata;
}
