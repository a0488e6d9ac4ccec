/*
 * Fills the examples screen from the testi table. Each entry becomes one label placed in twips,
 * with its font and colour chosen by its Tipo, and a close button goes at the bottom. Titles are
 * 12 pt red, row labels 19.5 pt red, and examples 19.5 pt blue, all in bold Arial.
 */
#include "shell/frmesempi.h"

#include <QColor>

namespace {
// Used only for styling: Titolo picks the smaller font, Esempio the blue colour, and Riga neither.
enum class Tipo {
    Titolo,
    Riga,
    Esempio
};

struct Testo
{
    const char *testo;
    int left, top, width, height;
    Tipo tipo;
};

// The first block shows objective group 1 (equals sign always on the right),
// the second group 2: the number to find with the equals sign on the right,
// then on the left, then the relation sign to find.
constexpr Testo testi[] = {
    {"OPERAZIONI   DI   TIPO   1: segno di  = sempre a destra", 240, 60, 9900, 300, Tipo::Titolo},
    {"osa 1", 204, 456, 1488, 444, Tipo::Riga},
    {"osa 2", 204, 1020, 1488, 444, Tipo::Riga},
    {"osa 3", 204, 1524, 1488, 444, Tipo::Riga},
    {"3 + 6 = ?", 2544, 456, 1908, 444, Tipo::Esempio},
    {"3 + ? = 9", 2544, 1044, 1908, 444, Tipo::Esempio},
    {"? + 6 = 9", 2544, 1536, 1908, 444, Tipo::Esempio},
    {"OPERAZIONI    DI   TIPO   2: segno di = a destra o a sinistra", 240, 3675, 9180, 300, Tipo::Titolo},
    {"osa 1", 210, 4080, 1485, 450, Tipo::Riga},
    {"osa 2", 210, 4650, 1485, 450, Tipo::Riga},
    {"osa 3", 210, 5250, 1485, 450, Tipo::Riga},
    {"3 + 6 = ?", 1575, 4080, 1845, 450, Tipo::Esempio},
    {"3 + ? = 9", 3900, 4080, 1845, 450, Tipo::Esempio},
    {"? + 6 = 9", 6225, 4080, 1845, 450, Tipo::Esempio},
    {"? = 3 + 6", 1575, 4650, 1845, 450, Tipo::Esempio},
    {"9 = ? + 6", 3900, 4650, 1845, 450, Tipo::Esempio},
    {"9 = 3 + ?", 6225, 4650, 1845, 450, Tipo::Esempio},
    {"3 + 6 ? 9", 1575, 5250, 1845, 450, Tipo::Esempio},
    {"3 + 6 ? 11", 3900, 5250, 1845, 450, Tipo::Esempio},
    {"9 ?  3 + 6", 1575, 5760, 1845, 450, Tipo::Esempio},
    {"11 ? 3 + 6", 3900, 5745, 1845, 450, Tipo::Esempio},
};
} // namespace

frmEsempi::frmEsempi(QWidget *parent)
    : SchermataInformativa(QStringLiteral("Esempi"), QColor(255, 192, 192), 10530, 8160, true, parent)
{
    const QColor rosso(255, 0, 0);
    const QColor blu(0, 0, 192);
    // Labels are created in table order, so where boxes overlap, a later entry lies above an
    // earlier one.
    for (const Testo &t : testi) {
        const bool titolo = t.tipo == Tipo::Titolo;
        etichetta(QString::fromUtf8(t.testo), t.left, t.top, t.width, t.height, fontArial(titolo ? 12 : 19.5, true),
                  t.tipo == Tipo::Esempio ? blu : rosso);
    }
    // The close button's top, 7365 twips, lies below the lowest example row, which starts at 5760
    // and is 450 high.
    pulsanteChiudi(3525, 7365, 2700, 648, QColor(255, 128, 128));
}
