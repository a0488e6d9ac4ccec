#pragma once

// calcolaVoto and giudizioDelVoto live in the model: the class register grades too.
#include "model/giudizio.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class Printer;
class QPainter;
class QPaintDevice;
struct Sessione;

// First character in upper case, the others in lower case; an empty name stays empty.
void formattaNome(QString &nome);

// The certificate drawn line by line, each line centred: into an image of its
// own, which stays when the window is covered, or with a painter on another
// device (the printer's page). Positions and sizes are in the device's pixels
// from the picture's top-left corner. Lines that start below the bottom edge
// are lost; disegnaAttestato sees that none is.
class DisegnoAttestato
{
public:
    struct Riga
    {
        QString testo;
        double alto = 0;    // from the top of the picture
        double altezza = 0; // line height of its font
        double sinistra = 0;
        double larghezza = 0;
        double punti = 0;
        bool grassetto = false;
        QColor colore;
        bool visibile = false; // false when it fell below the bottom edge
    };

    // Into an image of that size, filled with sfondo.
    DisegnoAttestato(QSize dimensione, const QColor &sfondo, const QFont &carattereIniziale);
    // With pittore inside area, in pittore's coordinates, filled with sfondo.
    DisegnoAttestato(QPainter &pittore, const QRectF &area, const QColor &sfondo, const QFont &carattereIniziale);
    // Only measures, on device, for a picture of that size.
    DisegnoAttestato(QPaintDevice *device, QSizeF dimensione, const QFont &carattereIniziale);
    DisegnoAttestato(const DisegnoAttestato &) = delete;
    DisegnoAttestato &operator=(const DisegnoAttestato &) = delete;

    // Every size from here on, the current font's included, drawn scala times
    // its designed size (1 until set).
    void impostaScala(double scala);
    // The font for the following lines; "arial", as the certificate uses it.
    void impostaCarattere(double punti, bool grassetto);
    void scriviRigaCentrata(const QString &testo, double punti, const QColor &colore, bool grassetto);
    // Only moves one line height of the current font down.
    void rigaVuota();

    // The picture when it is drawn into an image of its own, else a null image.
    const QImage &immagine() const { return m_immagine; }
    QPaintDevice *dispositivo() const { return m_dispositivo; }
    QSizeF dimensione() const { return m_dimensione; }
    const QList<Riga> &righe() const { return m_righe; }
    double posizione() const { return m_y; }
    QFont carattere() const { return m_carattere; }

private:
    double altezzaRiga() const;

    QImage m_immagine;
    QPainter *m_pittore = nullptr;
    QPaintDevice *m_dispositivo = nullptr;
    QPointF m_origine;
    QSizeF m_dimensione;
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

// The certificate page: the certificate drawn anew for the paper, in the
// rectangle at (1000, 100) twips that the screen's picture of that size in
// pixels would take at 96 to the inch where that fits the printable area,
// else scaled down, its proportions kept, to the largest that does. The
// document is not ended here.
void stampaAttestato(Printer &printer, QSize picture, const QColor &sfondo, const QFont &carattereIniziale,
                     Sessione &sessione, const QString &data);
