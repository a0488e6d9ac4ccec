/*
 * Supplies the standard Qt dialogs behind each Domande question, plus the rule that places the
 * start of a school year. Each lambda returns its question's form of "cancelled": false, an empty
 * path or nullopt.
 */
#include "registro/domande.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {
// A modal date picker built on the stack. The date is read before the dialog is destroyed on
// return, and nullopt means the teacher cancelled.
std::optional<QDate> chiediData(QWidget *parent, const QString &domanda, const QDate &iniziale)
{
    QDialog dialogo(parent);
    dialogo.setWindowTitle(QStringLiteral("Registro di classe"));
    auto *colonna = new QVBoxLayout(&dialogo);
    auto *etichetta = new QLabel(domanda, &dialogo);
    etichetta->setWordWrap(true);
    colonna->addWidget(etichetta);
    auto *campo = new QDateEdit(iniziale, &dialogo);
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The question also serves as the field's accessible name, because the label is not set as the
    // field's buddy.
    campo->setAccessibleName(domanda);
    colonna->addWidget(campo);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    colonna->addWidget(pulsanti);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return campo->date();
}
} // namespace

Domande Domande::diSistema()
{
    Domande d;
    d.conferma = [](QWidget *parent, const QString &domanda) {
        // No is the default button, so a stray Enter answers No.
        return QMessageBox::question(parent, QStringLiteral("Registro di classe"), domanda,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    d.fileCsv = [](QWidget *parent, const QString &nomeProposto) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Salva come CSV"),
                                            QDir::home().filePath(nomeProposto), QStringLiteral("File CSV (*.csv)"));
    };
    d.testo = [](QWidget *parent, const QString &domanda, const QString &iniziale) -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(parent, QStringLiteral("Registro di classe"), domanda,
                                                QLineEdit::Normal, iniziale, &ok);
        // Cancel gives nullopt, while an accepted empty text is still returned as an answer.
        if (!ok)
            return std::nullopt;
        return t;
    };
    d.data = chiediData;
    return d;
}

QDate inizioAnnoScolastico(const QDate &oggi)
{
    // A day in October gives 1 September of the same year, and a day in March gives 1 September of
    // the year before. 1 September itself gives that same day.
    const QDate settembre(oggi.year(), 9, 1);
    return oggi >= settembre ? settembre : settembre.addYears(-1);
}
