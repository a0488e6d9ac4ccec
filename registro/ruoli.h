#pragma once

#include <Qt>

// Roles the register's models answer besides Qt's own.

// The value behind a shown text: a number for numbers, a date for dates, the
// text otherwise. Sorting and the CSV export read it, so both see numbers.
constexpr int ruoloValore = Qt::UserRole + 1;
// The real pupil name of a row, whatever the screen shows.
constexpr int ruoloAlunno = Qt::UserRole + 2;
// The pupils who missed a fact, as a QStringList.
constexpr int ruoloAlunniInDifficolta = Qt::UserRole + 3;
