#pragma once

#include <QColor>
#include <QString>
#include <QVector>

struct CellaFatto;

// What a cell of the facts grid says at a glance.
enum class CategoriaFatto {
    NessunDato,
    Fluente,   // nearly always right at once, and within the teacher's time
    Lento,     // nearly always right at once, but slower
    Incerto,   // often wrong at the first answer
    Difficile, // mostly wrong at the first answer
};

// Shares of the tries that draw the lines between the categories.
constexpr double sogliaSicuro = 0.8;
constexpr double sogliaIncerto = 0.5;

// A cell is fluent when at least sogliaSicuro of its tries were right at
// once within the threshold (the register counts those as fluenti).
CategoriaFatto categoriaFatto(const CellaFatto &cella);
QColor coloreCategoria(CategoriaFatto categoria);
QString nomeCategoria(CategoriaFatto categoria);
// Every category in the order the legend shows them.
QVector<CategoriaFatto> categorieLegenda();
