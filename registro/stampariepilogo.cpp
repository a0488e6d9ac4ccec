/*
 * Prints the class summary from any item model through Printer, in the model's own row order. A
 * bold title with the date comes first, then the help rule, a bold row of short headers and one
 * row per model row. Each row is printed cell by cell at its column's left edge from one saved y,
 * then closed with newLine. Once the current y passes the printable height less a reserved band,
 * one line says how many rows are left out and printing stops.
 */
#include "registro/stampariepilogo.h"

#include "platform/printer.h"
#include "registro/modelloclasse.h"

#include <QAbstractItemModel>
#include <array>

namespace {
constexpr double margine = 700;
// Left edge of each column, in twips, for the columns of ModelloClasse.
constexpr std::array<double, 7> colonne{0, 2900, 4300, 5800, 7500, 8900, 10300};
constexpr double altezzaPredefinita = 15840; // A4 less its margins, when the printer does not say
constexpr double righeRiservate = 900;
} // namespace

void stampaRiepilogoClasse(Printer &printer, const QAbstractItemModel &classe, const QString &dataOra)
{
    // Arial only where the printer has it; otherwise its current font stays.
    if (printer.fontNames().contains(QStringLiteral("Arial")))
        printer.setFontName(QStringLiteral("Arial"));
    printer.setCurrentX(margine);
    printer.setCurrentY(margine);
    printer.setFontSize(16);
    printer.setFontBold(true);
    printer.print(QStringLiteral("Registro di classe - ") + dataOra);
    printer.setFontSize(9);
    printer.setFontBold(false);
    printer.setCurrentX(margine);
    printer.print(testoRegolaAiuto());
    printer.newLine();

    auto riga = [&](auto testo) {
        const double y = printer.currentY();
        // At most seven columns: a model with more loses the extra ones, a model with fewer prints
        // only its own.
        for (int c = 0; c < int(colonne.size()) && c < classe.columnCount(); ++c) {
            printer.setCurrentX(margine + colonne.at(c));
            // Every cell starts from the y saved before the loop, so all the cells of a row share
            // one line.
            printer.setCurrentY(y);
            printer.print(testo(c), false);
        }
        printer.setCurrentX(margine);
        printer.newLine();
    };
    printer.setFontBold(true);
    riga([&](int c) {
        // The long screen headers, shortened to fit their column on paper.
        static const std::array<const char *, 7> brevi{"Alunno",       "Esercitaz.", "Ultima", "Esatte %",
                                                       "Sec. mediani", "Andamento",  "Aiuto"};
        // c stays below the seven column edges, so at() never goes past the seven headers.
        return QString::fromUtf8(brevi.at(size_t(c)));
    });
    printer.setFontBold(false);

    // A printable height of 0 or less falls back to the default.
    const double altezza = printer.printableHeightTwips() > 0 ? printer.printableHeightTwips() : altezzaPredefinita;
    for (int r = 0; r < classe.rowCount(); ++r) {
        // The test comes before each row, so the closing line lands in the reserved band; with 30
        // rows and room for 25, r is 25 and the line says "altri 5".
        if (printer.currentY() > altezza - righeRiservate) {
            printer.setCurrentX(margine);
            printer.print(
                QStringLiteral("... e altri %1 alunni, nel registro sullo schermo").arg(classe.rowCount() - r));
            return;
        }
        riga([&](int c) { return classe.index(r, c).data(Qt::DisplayRole).toString(); });
    }
}
