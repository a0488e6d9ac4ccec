#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;

// What the register's small dialogs share.

// The red line under the fields where a dialog says what went wrong.
QLabel *rigaMessaggio(QDialog *dialogo);
// OK, with its own words, and Annulla, each named for the screen reader;
// Annulla rejects the dialog, OK is left to the caller.
QDialogButtonBox *pulsantiConferma(QDialog *dialogo, const QString &ok, const QString &okAccessibile);
