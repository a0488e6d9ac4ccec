// Fuzz target for the settings-file reader: the field reader on a byte buffer,
// and leggiLivelli on a real file. Any broken property aborts, so libFuzzer
// keeps the input as a crash and the corpus replay fails on it.

#include "model/configurazione.h"
#include "platform/settingsfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "settings fuzz: %s\ninput (hex): %s\n", what, input.toHex(' ').constData());
    std::abort();
}

void require(bool ok, const char *what, const QByteArray &input)
{
    if (!ok)
        fail(what, input);
}

bool operator==(const CampiImpostazioni &a, const CampiImpostazioni &b)
{
    return a.codice == b.codice && a.gruppo == b.gruppo;
}

bool in16Bit(std::optional<int> v)
{
    return !v || (*v >= std::numeric_limits<qint16>::min() && *v <= std::numeric_limits<qint16>::max());
}

bool separatore(char c)
{
    return c == ' ' || c == ',';
}
bool fineRiga(char c)
{
    return c == '\r' || c == '\n';
}

// Where the first line ends: the index of its CR or LF, or the size.
int fineprimaRiga(const QByteArray &b)
{
    for (int i = 0; i < b.size(); ++i)
        if (fineRiga(b.at(i)))
            return i;
    return int(b.size());
}

// A generous bound for the end of the first two fields: the end of the second
// run of bytes that are neither separators nor line ends. A field is never
// longer than such a run, so nothing from here on may change what is read.
int fineDueCampi(const QByteArray &b)
{
    const int riga = fineprimaRiga(b);
    int i = 0;
    for (int run = 0; run < 2; ++run) {
        while (i < riga && separatore(b.at(i)))
            ++i;
        while (i < riga && !separatore(b.at(i)))
            ++i;
    }
    return i;
}

// A whole number in plain decimal, optionally negative; nothing else.
std::optional<long long> decimale(const QByteArray &t)
{
    if (t.isEmpty())
        return std::nullopt;
    int i = t.at(0) == '-' ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char c = t.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        if (v < 1000000)
            v = v * 10 + (c - '0');
    }
    return t.at(0) == '-' ? -v : v;
}

std::optional<int> atteso16(std::optional<long long> v)
{
    if (!v || *v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(*v);
}

// For lines in the written form (blanks, decimal, separator, decimal) the
// values are known without the reader.
void controllaFormaScritta(const QByteArray &b, const CampiImpostazioni &letti)
{
    const QByteArray riga = b.left(fineprimaRiga(b));
    int i = 0;
    while (i < riga.size() && riga.at(i) == ' ')
        ++i;
    int inizio = i;
    while (i < riga.size() && !separatore(riga.at(i)))
        ++i;
    const auto primo = decimale(riga.mid(inizio, i - inizio));
    if (!primo)
        return;
    require(letti.codice == (i > settingsReadLimit ? std::nullopt : atteso16(primo)), "first field misread", b);
    if (!letti.codice)
        return;
    // One comma or a run of blanks between the fields, blanks after it; a blank
    // before a comma is not the written form and is left alone.
    if (i < riga.size() && riga.at(i) == ',') {
        ++i;
    } else {
        while (i < riga.size() && riga.at(i) == ' ')
            ++i;
        if (i < riga.size() && riga.at(i) == ',')
            return;
    }
    while (i < riga.size() && riga.at(i) == ' ')
        ++i;
    if (i == riga.size()) {
        require(!letti.gruppo, "a missing second field was read", b);
        return;
    }
    inizio = i;
    while (i < riga.size() && !separatore(riga.at(i)))
        ++i;
    const auto secondo = decimale(riga.mid(inizio, i - inizio));
    if (!secondo)
        return;
    require(letti.gruppo == (i > settingsReadLimit ? std::nullopt : atteso16(secondo)), "second field misread", b);
}

void controllaCampi(const QByteArray &b)
{
    const CampiImpostazioni letti = leggiCampiImpostazioni(b);
    require(in16Bit(letti.codice) && in16Bit(letti.gruppo), "a field outside 16 bits", b);
    require(letti.codice || !letti.gruppo, "a group without a code", b);

    // Whatever follows the two fields (and their terminator) is never looked at.
    const int fine = fineDueCampi(b);
    if (fine < b.size()) {
        QByteArray altro = b.mid(fine + 1);
        std::reverse(altro.begin(), altro.end());
        require(leggiCampiImpostazioni(b.left(fine + 1)) == letti, "the reader depends on bytes past two fields", b);
        require(leggiCampiImpostazioni(b.left(fine + 1) + altro + " 12345 ,9\r\n") == letti,
                "the reader depends on bytes past two fields", b);
    }

    controllaFormaScritta(b, letti);

    // The written line reads back as the two numbers it was made from.
    if (b.size() >= 4) {
        const int codice = qint16(quint16(quint8(b.at(0)) | quint8(b.at(1)) << 8));
        const int gruppo = qint16(quint16(quint8(b.at(2)) | quint8(b.at(3)) << 8));
        const QByteArray riga = testoImpostazioni(codice, gruppo);
        require(leggiCampiImpostazioni(riga) == CampiImpostazioni{codice, gruppo}, "the written line reads back wrong",
                b);
    }
}

// leggiLivelli on a file holding the input: it reads only the head of the file,
// yet reads what the whole content gives, and falls back to code 4 and group 1
// where a field is not read.
void controllaFile(const QByteArray &b)
{
    static QTemporaryDir cartella;
    require(cartella.isValid(), "no temporary folder", b);
    Configurazione config;
    config.nomeOperazione = QDir(cartella.path()).filePath(QStringLiteral("FUZZ"));
    config.codiceOperazione = 4;
    config.gruppoObiettivi = -7;
    {
        QFile file(fileImpostazioni(config));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(b) == b.size(),
                "cannot write the settings file", b);
    }
    const auto testa = readSettingsHead(fileImpostazioni(config));
    require(testa && *testa == b.left(settingsReadLimit + 1), "the head of the file is not its first bytes", b);

    leggiLivelli(config);
    const CampiImpostazioni letti = leggiCampiImpostazioni(b);
    require(config.codiceOperazione == letti.codice.value_or(4), "leggiLivelli: wrong operation code", b);
    require(config.gruppoObiettivi == (letti.codice && letti.gruppo ? *letti.gruppo : 1),
            "leggiLivelli: wrong objective group", b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char *>(data), qsizetype(size));
    controllaCampi(b);
    controllaFile(b);
    return 0;
}
