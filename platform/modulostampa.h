#pragma once

#include "platform/printer.h"

#include <memory>

// The printing module's entry point: a new SystemPrinterProvider, which the
// caller deletes.
using EntrataStampa = PrinterProvider *(*)();
inline constexpr char nomeModuloStampa[] = "moltiplicazioni-stampa";
inline constexpr char nomeEntrataStampa[] = "moltiplicazioniStampa";

// The real printer, from the printing module loaded at the first page: Qt's
// printing and the CUPS client then cost the program's start nothing. Without
// the module every page fails with a message saying so, and the program goes on.
class ModuloStampa : public PrinterProvider
{
public:
    explicit ModuloStampa(QStringList cartelle);
    ModuloStampa();
    ~ModuloStampa() override;
    Printer *beginJob(QWidget *parent, const QString &pdfName) override;

    // The module's own provider, loading it if need be; null without the module.
    PrinterProvider *stampanti();

private:
    QStringList m_cartelle;
    std::unique_ptr<PrinterProvider> m_stampanti;
    std::unique_ptr<Printer> m_mancante;
    QString m_errore;
};
