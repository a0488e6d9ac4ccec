#pragma once

#include <QString>

class Printer;
struct StatoEsercitazione;

// Report and certificate print only once a whole exercise of ten operations is done.
constexpr int operazioniMinimePerStampa = 10;

QString messaggioAlmenoDieci();  // "Esegui almeno 10 operazioni. "
QString messaggioMancaCourier(); // "Devi installare il font Courier o il font Courier New"

// The page of executed operations on any printer: the header, the operation
// lines under "Esercizio n.1" to "n.3", the three exercise times at their fixed
// heights. The document is not ended here. False, with nothing drawn, when the
// printer offers neither "Courier" nor "Courier New".
bool stampaEsercizi(Printer &printer, const StatoEsercitazione &stato, const QString &nomeAlunno,
                    const QString &dataOra);

// The name and print-date line at (1000, 1000) in 16 pt. An empty name gets the
// dotted placeholder and leaves the line open.
void stampaIntestazione(Printer &printer, const QString &nomeAlunno, const QString &dataOra);
