/*
 * Sorts a facts-grid cell into a category by the share of its tries answered right at once, then
 * gives each category a colour, a spoken name and a place in the legend.
 */
#include "registro/colorifatti.h"

#include "platform/registro.h"

CategoriaFatto categoriaFatto(const CellaFatto &cella)
{
    // Zero or negative tries mean no data, which also keeps the divisions below from dividing by
    // zero.
    if (cella.tentativi <= 0)
        return CategoriaFatto::NessunDato;
    const double giuste = double(cella.giusteSubito) / cella.tentativi;
    // With 10 tries: 4 right at once gives 0.4, Difficile; 7 gives 0.7, Incerto; 9 with 7 fluent
    // gives 0.7 fluent, Lento; 9 with 8 fluent gives 0.8, Fluente.
    if (giuste < sogliaIncerto)
        return CategoriaFatto::Difficile;
    if (giuste < sogliaSicuro)
        return CategoriaFatto::Incerto;
    return double(cella.fluenti) / cella.tentativi >= sogliaSicuro ? CategoriaFatto::Fluente : CategoriaFatto::Lento;
}

QColor coloreCategoria(CategoriaFatto categoria)
{
    // Light enough for black text on every one; told apart by lightness too,
    // and the cell shows its percentage, so colour is never the only sign.
    switch (categoria) {
    case CategoriaFatto::NessunDato: return QColor(245, 245, 245);
    case CategoriaFatto::Fluente: return QColor(120, 200, 120);
    case CategoriaFatto::Lento: return QColor(200, 230, 160);
    case CategoriaFatto::Incerto: return QColor(255, 210, 120);
    case CategoriaFatto::Difficile: return QColor(240, 130, 120);
    }
    // Reached only for a value outside the enum, and gives an invalid colour.
    return QColor();
}

QString nomeCategoria(CategoriaFatto categoria)
{
    switch (categoria) {
    case CategoriaFatto::NessunDato: return QStringLiteral("nessuna risposta");
    case CategoriaFatto::Fluente: return QStringLiteral("sicuro e veloce");
    case CategoriaFatto::Lento: return QStringLiteral("sicuro ma lento");
    case CategoriaFatto::Incerto: return QStringLiteral("incerto");
    case CategoriaFatto::Difficile: return QStringLiteral("da ripassare");
    }
    return QString();
}

QVector<CategoriaFatto> categorieLegenda()
{
    return {CategoriaFatto::Fluente, CategoriaFatto::Lento, CategoriaFatto::Incerto, CategoriaFatto::Difficile,
            CategoriaFatto::NessunDato};
}
