/*
 * Builds the practice screen's controls at design places given in twips. Panel keys become
 * SelectionButtons registered in a group under their index. Labels and hidden position markers get
 * an object name and a twip rectangle, and frames also get the window's background colour.
 */
#include "practice/progetto.h"

#include "widgets/accessibilita.h"
#include "widgets/aspetto.h"
#include "widgets/proportionallayout.h"
#include "widgets/selectionbutton.h"

#include <QFrame>
#include <QLabel>

namespace progetto {

void creaTasti(SelectionGroup *gruppo, QWidget *parent, const char *prefisso, const Tasto *tasti, int quanti)
{
    for (int i = 0; i < quanti; ++i) {
        const Tasto &t = tasti[i];
        auto *b = new SelectionButton(QString::fromUtf8(t.didascalia), parent);
        // The object name is the prefix plus the key's index, so prefix "Tasto" and index 3 give
        // "Tasto3"; the group holds the button under the same index.
        b->setObjectName(QString::fromLatin1(prefisso) + QString::number(t.indice));
        placeTwips(b, t.left, t.top, t.width, t.height);
        b->setFont(fontArial(t.punti));
        b->setTextColour(colori::rosso);
        gruppo->add(b, t.indice);
        // Without a nomeAccessibile the button keeps its caption as what is read.
        if (t.nomeAccessibile)
            b->setAccessibleName(QString::fromUtf8(t.nomeAccessibile));
    }
}

QLabel *etichetta(QWidget *parent, const char *nome, const QString &testo, int left, int top, int width, int height,
                  double punti, const QColor &colore, Qt::Alignment allineamento)
{
    QLabel *label = ::etichetta(parent, QString::fromLatin1(nome), testo, fontArial(punti), colore, allineamento,
                                WhenDisabled::SameColour);
    placeTwips(label, left, top, width, height);
    return label;
}

QLabel *riferimento(QWidget *parent, const QString &nome, int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nome);
    placeTwips(label, left, top, width, height);
    // Hidden and presented as decoration, it keeps a place that the layout scales without being
    // seen or read; the rows read its x to move their labels.
    label->hide();
    accessibilita::presentaCome(label, accessibilita::Ruolo::Decorazione);
    return label;
}

void comeRiquadro(QFrame *frame, const char *nome, int left, int top, int width, int height)
{
    frame->setObjectName(QString::fromLatin1(nome));
    placeTwips(frame, left, top, width, height);
    setBackgroundColour(frame, colori::salmone);
}

} // namespace progetto
