/*
 * Builds the two pieces shared by the register's small dialogs: a word-wrapped red message label
 * and an OK/Annulla button box. Both are parented to the dialog, so Qt deletes them with it.
 */
#include "registro/dialoghi.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

QLabel *rigaMessaggio(QDialog *dialogo)
{
    // The label is only parented here, not placed; the caller adds it to its own layout.
    auto *messaggio = new QLabel(dialogo);
    messaggio->setObjectName(QStringLiteral("lblMessaggio"));
    messaggio->setWordWrap(true);
    messaggio->setStyleSheet(QStringLiteral("color: #c00000"));
    return messaggio;
}

QDialogButtonBox *pulsantiConferma(QDialog *dialogo, const QString &ok, const QString &okAccessibile)
{
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    pulsanti->button(QDialogButtonBox::Ok)->setText(ok);
    pulsanti->button(QDialogButtonBox::Ok)->setAccessibleName(okAccessibile);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    pulsanti->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Annulla"));
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return pulsanti;
}
