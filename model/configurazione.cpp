/*
 * Holds the tables of objectives and levels, fills a Configurazione from them, and keeps the
 * operation code and objective group in a small settings file. avviaConfigurazione sets the start
 * values and then reads that file through leggiLivelli. The file's name is built from
 * nomeOperazione, so the name must be set before the file is read. impostaObiettivo and
 * impostaLivello copy one table row, chosen by a zero-based index, and build the summary captions
 * from it. The settings are written as one printed line and read back by a field parser that takes
 * at most two 16-bit numbers.
 */
#include "model/configurazione.h"

#include "platform/settingsfile.h"

#include <limits>

// impostaObiettivo picks a row by zero-based index and copies its two pattern bounds into the
// configuration. Objective 5 spans patterns 7 to 12, all at or above Esercitazione's first
// sign-row pattern (7).
const std::array<Obiettivo, 6> obiettivi = {{
    {"1. Calcolo del risultato", 1, "CALCOLO DEL RISULTATO", 1, 1, "Obiettivo n.1:     "},
    {"2. Calcolo di un termine", 1, "CALCOLO DEL TERMINE", 2, 3, "Obiettivo n.2:     "},
    {"3. Calcolo del risultato o di un termine", 1, "CALCOLO CASUALE DEL RISULTATO O DEL TERMINE", 1, 3,
     "Obiettivo n.3:     "},
    {"4. Calcolo di un termine", 2, "CALCOLO DEL NUMERO", 1, 6, "Obiettivo n.4:     "},
    {"5. Calcolo del segno:  =  <  >", 2, "CALCOLO DEL SEGNO", 7, 12, "Obiettivo n.5:     "},
    {"6. Calcolo di un termine o del segno", 2, "CALCOLO CASUALE DEL NUMERO O DEL SEGNO", 1, 12, "Obiettivo n.6:     "},
}};

// Level 1's row also serves as the fallback range in generazione.cpp when a level's range gives no
// usable operands.
const std::array<Livello, 4> livelli = {{
    {"1. Numeri da  1   a 30", 1, 30, "Livello n.1:         "},
    {"2. Numeri da 30  a  60", 30, 60, "Livello n.2:         "},
    {"3. Numeri da 60  a 99", 60, 99, "Livello n.3:         "},
    {"4. Numeri da    1 a 99", 1, 99, "Livello n.4:         "},
}};

void avviaConfigurazione(Configurazione &config, const QString &nomeProgramma)
{
    // This is the code kept when the settings file is missing or its first field cannot be read.
    config.codiceOperazione = 4;
    config.riepilogoObiettivo = QStringLiteral("Obiettivo: ");
    config.riepilogoLivello = QStringLiteral("Livello: ");
    // This must be set before leggiLivelli runs, because fileImpostazioni derives the file name
    // from it.
    config.nomeOperazione = nomeProgramma;
    leggiLivelli(config);
}

void impostaObiettivo(Configurazione &config, int k)
{
    // An index outside the table leaves the configuration exactly as it was.
    if (k < 0 || k >= int(obiettivi.size()))
        return;
    const Obiettivo &o = obiettivi[k];
    config.testoObiettivo = QString::fromUtf8(o.testo);
    config.modelloMinimo = o.modelloMinimo;
    config.modelloMassimo = o.modelloMassimo;
    // The stored number is one-based: k = 4 gives obiettivo 5.
    config.obiettivo = k + 1;
    config.riepilogoObiettivo = QString::fromUtf8(o.prefisso) + config.testoObiettivo;
}

QString testoLivelloPer(int numeroMinimo, int numeroMassimo)
{
    // For example, testoLivelloPer(30, 60) gives "NUMERO MASSIMO da  30 a 60", with two blanks
    // after "da".
    return QStringLiteral("NUMERO MASSIMO da  ") + QString::number(numeroMinimo) + QStringLiteral(" a ")
        + QString::number(numeroMassimo);
}

void impostaLivello(Configurazione &config, int k)
{
    if (k < 0 || k >= int(livelli.size()))
        return;
    const Livello &l = livelli[k];
    config.numeroMinimo = l.numeroMinimo;
    config.numeroMassimo = l.numeroMassimo;
    config.livello = k + 1;
    config.etichettaLivello = QString::fromUtf8(l.etichetta);
    config.testoLivello = testoLivelloPer(config.numeroMinimo, config.numeroMassimo);
    // For level 2 this gives "Livello n.2:" with its padding, followed by "NUMERO MASSIMO da  30 a
    // 60".
    config.riepilogoLivello = config.etichettaLivello + config.testoLivello;
}

void cambiaGruppoObiettivi(Configurazione &config)
{
    // Traced: 1 becomes 2, and 2 becomes 1. A stored 5 becomes 6, which is above 2, so it becomes
    // 1. A stored 0 becomes 1.
    config.gruppoObiettivi += 1;
    if (config.gruppoObiettivi > 2)
        config.gruppoObiettivi = 1;
    // Every change of group is written out at once, together with the current operation code.
    salvaImpostazioni(config);
}

QString fileImpostazioni(const Configurazione &config)
{
    // The name is relative to the working directory: the operation name with ".dat" appended.
    return config.nomeOperazione + QStringLiteral(".dat");
}

namespace {
// For example, 4 gives " 4 " and -3 gives "-3 ".
QByteArray formaStampa(int x)
{
    // The print form of a number: a blank (or the minus sign), the digits, a blank.
    return (x >= 0 ? QByteArray(" ") : QByteArray()) + QByteArray::number(x) + ' ';
}

// The field is trimmed and parsed as a 64-bit number, then kept only if it lies between -32768 and
// 32767. "40000" or "4a" gives nullopt.
std::optional<int> numero16(const QByteArray &campo)
{
    bool ok = false;
    const qlonglong valore = campo.trimmed().toLongLong(&ok);
    if (!ok || valore < std::numeric_limits<qint16>::min() || valore > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(valore);
}
} // namespace

QByteArray testoImpostazioni(int codice, int gruppo)
{
    // For example, testoImpostazioni(4, 1) gives " 4  1 \r\n". leggiCampiImpostazioni reads this
    // back as code 4 and group 1.
    return formaStampa(codice) + formaStampa(gruppo) + "\r\n";
}

CampiImpostazioni leggiCampiImpostazioni(const QByteArray &contenuto)
{
    CampiImpostazioni campi;
    int i = 0;
    const int n = contenuto.size();
    // The lambda shares the cursor i, so each call starts where the last one stopped. One trailing
    // comma is consumed, so "4,2" reads as 4 and then 2.
    auto prossimoCampo = [&]() -> std::optional<QByteArray> {
        // Blanks before a field are skipped; the field ends at a blank, a comma or a line end.
        while (i < n && contenuto.at(i) == ' ')
            ++i;
        // A line end before a field stops the reading, so the group is looked for only on the
        // first line.
        if (i >= n || contenuto.at(i) == '\r' || contenuto.at(i) == '\n')
            return std::nullopt;
        const int inizio = i;
        while (i < n && contenuto.at(i) != ' ' && contenuto.at(i) != ',' && contenuto.at(i) != '\r'
               && contenuto.at(i) != '\n')
            ++i;
        // A number cut short by the read limit would be read as a smaller one.
        if (i > settingsReadLimit)
            return std::nullopt;
        const QByteArray campo = contenuto.mid(inizio, i - inizio);
        if (i < n && contenuto.at(i) == ',')
            ++i;
        return campo;
    };
    const auto primo = prossimoCampo();
    // Without a readable first field, the second one is never looked at.
    if (!primo)
        return campi;
    campi.codice = numero16(*primo);
    if (!campi.codice)
        return campi;
    if (const auto secondo = prossimoCampo())
        campi.gruppo = numero16(*secondo);
    return campi;
}

void leggiLivelli(Configurazione &config)
{
    // Without a file, the code keeps its earlier value (4 after avviaConfigurazione) and the group
    // becomes 1.
    const auto contenuto = readSettingsHead(fileImpostazioni(config));
    if (!contenuto) {
        config.gruppoObiettivi = 1;
        return;
    }
    const CampiImpostazioni campi = leggiCampiImpostazioni(*contenuto);
    if (campi.codice)
        config.codiceOperazione = *campi.codice;
    // The group is taken only when both fields are read; " 5 \r\n" gives code 5 and group 1. The
    // group is not range-checked here: a stored 7 stays 7 until cambiaGruppoObiettivi moves it to
    // 1.
    config.gruppoObiettivi = (campi.codice && campi.gruppo) ? *campi.gruppo : 1;
}

void salvaImpostazioni(const Configurazione &config)
{
    // A failed write is silent: the run goes on with the values in memory.
    writeSettingsFile(fileImpostazioni(config), testoImpostazioni(config.codiceOperazione, config.gruppoObiettivi));
}
