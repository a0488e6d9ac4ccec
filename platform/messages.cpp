/*
 * Shows an information box with no icon, titled with the application name, and waits until it is
 * closed.
 */
#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxes::inform(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
