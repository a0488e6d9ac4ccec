#pragma once

#include <QString>

class Printer;
class QAbstractItemModel;

// The class summary on one page of any printer: a title with the print date,
// the rule of the "needs help" mark, then the class view as the screen shows
// it (its columns, its order, initials while the board is projected). A class
// longer than the page ends with a line saying how many pupils are left out.
void stampaRiepilogoClasse(Printer &printer, const QAbstractItemModel &classe, const QString &dataOra);
