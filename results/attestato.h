#pragma once

// calcolaVoto and giudizioDelVoto live in the model: the class register grades too.
#include "model/giudizio.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

class Printer;
struct Sessione;

// First character in upper case, the others in lower case; an empty name stays empty.
void formattaNome(QString &nome);

// The certificate drawn line by line, each line centred, into an image that
// stays when the window is covered and is the image that gets printed. Lines
// that start below the bottom edge are lost; disegnaAttestato sees that none is.
class DisegnoAttestato
{
public:
    struct Riga
    {
        QString testo;
        double alto = 0;    // pixels from the top of the picture
        double altezza = 0; // line height of its font
        double sinistra = 0;
        double larghezza = 0;
        double punti = 0;
        bool grassetto = false;
        QColor colore;
        bool visibile = false; // false when it fell below the bottom edge
    };

    DisegnoAttestato(QSize dimensione, const QColor &sfondo, const QFont &carattereIniziale);

    // Every size from here on, the current font's included, drawn scala times
    // its designed size (1 until set).
    void impostaScala(double scala);
    // The font for the following lines; "arial", as the certificate uses it.
    void impostaCarattere(double punti, bool grassetto);
    void scriviRigaCentrata(const QString &testo, double punti, const QColor &colore, bool grassetto);
    // Only moves one line height of the current font down.
    void rigaVuota();

    const QImage &immagine() const { return m_immagine; }
    const QList<Riga> &righe() const { return m_righe; }
    double posizione() const { return m_y; }
    QFont carattere() const { return m_carattere; }

private:
    double altezzaRiga() const;

    QImage m_immagine;
    QFont m_carattere;
    QList<Riga> m_righe;
    double m_y = 0;
    double m_scala = 1;
};

// The 24 lines of the certificate from the practice of sessione: three empty
// lines, "ATTESTATO DI MERITO", the name (made tidy by formattaNome just before
// it is drawn), objective, level, grade, the count of correct answers, the date.
// At the designed sizes where the picture is tall enough; in a shorter one all
// the sizes shrink in the same proportion until the date line fits.
void disegnaAttestato(DisegnoAttestato &disegno, Sessione &sessione, const QString &data);

// The certificate page: the image with its top-left corner at (1000, 100) twips,
// at its own size where that fits the printable area, else scaled down, its
// proportions kept, to the largest size that does. The document is not ended here.
void stampaAttestato(Printer &printer, const QImage &attestato);
