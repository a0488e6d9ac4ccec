/*
 * Draws the merit certificate as a fixed list of centred lines: into an owned image, through a
 * caller's painter inside an area, or only measuring on a device. DisegnoAttestato keeps a running
 * y, a scale and the current font, and each written line is recorded as a Riga. scriviRighe walks
 * the table righeAttestato, taking the variable texts from the Sessione. disegnaAttestato uses
 * measuring passes to find a scale at which the final y fits the height, then draws once for real.
 * stampaAttestato fits the picture's size in twips into the printable area and draws it again on
 * the printer's page.
 */
#include "results/attestato.h"

#include "model/sessione.h"
#include "platform/printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

void formattaNome(QString &nome)
{
    if (nome.isEmpty())
        return;
    // Only the first character of the whole string is raised: "mARIO rossi" becomes "Mario rossi".
    nome = nome.left(1).toUpper() + nome.mid(1).toLower();
}

// expandedTo(1, 1) keeps a zero-size widget from giving a null image, and m_dimensione is read
// back from the image so both agree; m_dispositivo points into this object, which copying is
// deleted to keep valid.
DisegnoAttestato::DisegnoAttestato(QSize dimensione, const QColor &sfondo, const QFont &carattereIniziale)
    : m_immagine(dimensione.expandedTo(QSize(1, 1)), QImage::Format_RGB32)
    , m_dimensione(m_immagine.size())
    , m_carattere(carattereIniziale)
{
    m_immagine.fill(sfondo);
    m_dispositivo = &m_immagine;
}

// m_immagine stays null: drawing goes through pittore, offset by the area's corner.
DisegnoAttestato::DisegnoAttestato(QPainter &pittore, const QRectF &area, const QColor &sfondo,
                                   const QFont &carattereIniziale)
    : m_pittore(&pittore)
    , m_dispositivo(pittore.device())
    , m_origine(area.topLeft())
    , m_dimensione(area.size())
    , m_carattere(carattereIniziale)
{
    pittore.fillRect(area, sfondo);
}

// Without a painter or an image, scriviRigaCentrata only measures and records lines.
DisegnoAttestato::DisegnoAttestato(QPaintDevice *device, QSizeF dimensione, const QFont &carattereIniziale)
    : m_dispositivo(device)
    , m_dimensione(dimensione)
    , m_carattere(carattereIniziale)
{ }

void DisegnoAttestato::impostaScala(double scala)
{
    // The designed size is recovered by dividing out the old scale: 12 pt at scale 1, then
    // impostaScala(0.8), gives 9.6 pt; a font sized in pixels reports no point size and is left
    // unchanged.
    if (m_carattere.pointSizeF() > 0)
        m_carattere.setPointSizeF(m_carattere.pointSizeF() / m_scala * scala);
    m_scala = scala;
}

void DisegnoAttestato::impostaCarattere(double punti, bool grassetto)
{
    m_carattere = QFont(QStringLiteral("arial"));
    // Sizes in the table are designed sizes; the scale is applied here.
    m_carattere.setPointSizeF(punti * m_scala);
    m_carattere.setBold(grassetto);
}

double DisegnoAttestato::altezzaRiga() const
{
    // Metrics on the device itself, so a printer's resolution gives line heights in its own
    // pixels.
    return QFontMetricsF(m_carattere, m_dispositivo).height();
}

void DisegnoAttestato::rigaVuota()
{
    m_y += altezzaRiga();
}

void DisegnoAttestato::scriviRigaCentrata(const QString &testo, double punti, const QColor &colore, bool grassetto)
{
    impostaCarattere(punti, grassetto);
    const QFontMetricsF progetto(m_carattere, m_dispositivo);
    // A line wider than the picture (a long objective on a small screen) would
    // be cut at both ends on paper: it is drawn smaller until it fits, keeping
    // its place and line height. The margin is 4 screen pixels on any device.
    const double margine = 4.0 * m_dispositivo->logicalDpiX() / 96.0;
    QFont carattere = m_carattere;
    double puntiDisegnati = m_carattere.pointSizeF();
    // The font shrinks in half-point steps and stops at 6 points even if the line is still too
    // wide.
    while (QFontMetricsF(carattere, m_dispositivo).horizontalAdvance(testo) > m_dimensione.width() - margine
           && puntiDisegnati > 6) {
        puntiDisegnati -= 0.5;
        carattere.setPointSizeF(puntiDisegnati);
    }
    const QFontMetricsF metriche(carattere, m_dispositivo);
    Riga riga;
    riga.testo = testo;
    riga.alto = m_y;
    // The height comes from the designed font, so a shrunk line still moves y as far as the design
    // says.
    riga.altezza = progetto.height();
    riga.larghezza = metriche.horizontalAdvance(testo);
    riga.sinistra = m_dimensione.width() / 2.0 - riga.larghezza / 2.0;
    riga.punti = puntiDisegnati;
    riga.grassetto = grassetto;
    riga.colore = colore;
    // Only the top is tested: a line starting just above the bottom edge counts as visible even if
    // it is cut.
    riga.visibile = m_y < m_dimensione.height();
    if (riga.visibile && (m_pittore || !m_immagine.isNull())) {
        QPainter suImmagine;
        QPainter *pittore = m_pittore;
        if (!pittore) {
            // The painter on the image lives for this one line and ends when suImmagine goes out
            // of scope.
            suImmagine.begin(&m_immagine);
            pittore = &suImmagine;
        }
        // save and restore leave a caller's painter as it was after each line.
        pittore->save();
        pittore->setFont(carattere);
        pittore->setPen(colore);
        // Smaller type sits on the same baseline as the designed size would.
        pittore->drawText(m_origine + QPointF(riga.sinistra, m_y + progetto.ascent()), testo);
        pittore->restore();
    }
    m_righe.append(riga);
    m_y += riga.altezza;
}

namespace {

enum class Contenuto {
    Vuota,
    Fisso,
    Nome,
    Obiettivo,
    Livello,
    Giudizio,
    Risposte,
    Data
};

struct RigaAttestato
{
    Contenuto contenuto;
    const char *testo; // for Fisso
    double punti;      // 0 on an empty line: the font stays as it is
    bool grassetto;
    bool rosso;
};

// The table order is the drawing order; an empty line with punti above 0 sets the font, so its gap
// has that height.
constexpr std::array<RigaAttestato, 24> righeAttestato{{
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Fisso, "ATTESTATO DI MERITO", 20, true, true},
    {Contenuto::Fisso, "rilasciato a", 12, false, false},
    {Contenuto::Nome, nullptr, 20, true, true},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Fisso, "per aver eseguito", 12, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Vuota, nullptr, 12, true, false},
    {Contenuto::Vuota, nullptr, 12, true, false},
    {Contenuto::Obiettivo, nullptr, 12, true, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Livello, nullptr, 12, true, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Fisso, "con la valutazione di", 12, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Giudizio, nullptr, 14, true, true},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Risposte, nullptr, 12, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Vuota, nullptr, 0, false, false},
    {Contenuto::Data, nullptr, 12, false, false},
}};

// sessione is not const because the Nome line tidies sessione.nomeAlunno in place, on each call,
// with the same result every time.
void scriviRighe(DisegnoAttestato &disegno, Sessione &sessione, const QString &data)
{
    const QColor rosso(255, 0, 0);
    const QColor nero(0, 0, 0);
    for (const RigaAttestato &riga : righeAttestato) {
        if (riga.contenuto == Contenuto::Vuota) {
            // With punti 0 the gap takes the height of the previous line's font.
            if (riga.punti > 0)
                disegno.impostaCarattere(riga.punti, riga.grassetto);
            disegno.rigaVuota();
            continue;
        }
        QString testo;
        switch (riga.contenuto) {
        case Contenuto::Fisso: testo = QString::fromUtf8(riga.testo); break;
        case Contenuto::Nome:
            formattaNome(sessione.nomeAlunno);
            testo = sessione.nomeAlunno;
            break;
        case Contenuto::Obiettivo: testo = sessione.config.testoObiettivo; break;
        case Contenuto::Livello: testo = sessione.config.testoLivello; break;
        case Contenuto::Giudizio: testo = sessione.giudizio; break;
        case Contenuto::Risposte:
            testo = QStringLiteral("con %1 risposte esatte su %2 richieste")
                        .arg(sessione.stato.risposteEsatte)
                        .arg(sessione.stato.operazioniEseguite);
            break;
        case Contenuto::Data: testo = QStringLiteral("Data  ") + data; break;
        // Empty lines have already gone on to the next entry, so none reaches this case.
        case Contenuto::Vuota: break;
        }
        disegno.scriviRigaCentrata(testo, riga.punti, riga.rosso ? rosso : nero, riga.grassetto);
    }
}

} // namespace

void disegnaAttestato(DisegnoAttestato &disegno, Sessione &sessione, const QString &data)
{
    // On a small display the picture is shorter than the certificate at its
    // designed sizes, and the grade or the date would be lost below the edge:
    // a trial drawing finds the scale at which the last line fits.
    const QSizeF dimensione = disegno.dimensione();
    double scala = 1;
    // Each pass measures with a fresh object started from the drawing's own font, so the real
    // drawing is untouched; after 20 passes the last scale is used even if it does not fit.
    for (int prova = 0; prova < 20; ++prova) {
        DisegnoAttestato misura(disegno.dispositivo(), dimensione, disegno.carattere());
        misura.impostaScala(scala);
        scriviRighe(misura, sessione, data);
        if (misura.posizione() <= dimensione.height())
            break;
        // Line heights do not follow the point size exactly: aim a little lower each time.
        scala *= std::max(0.5, dimensione.height() / misura.posizione() * 0.99);
    }
    disegno.impostaScala(scala);
    // Lines are appended and y keeps growing, so disegno must be a fresh drawing.
    scriviRighe(disegno, sessione, data);
}

void stampaAttestato(Printer &printer, QSize picture, const QColor &sfondo, const QFont &carattereIniziale,
                     Sessione &sessione, const QString &data)
{
    constexpr double sinistra = 1000;
    constexpr double alto = 100;
    // 1440 twips to the inch divided by 96 pixels.
    constexpr double twipsPerPixel = 15; // 96 screen pixels to the inch
    printer.newLine();
    // A picture on a large display is wider than the paper: the page gets what
    // is left of the printable area right of and below its corner.
    const double larghezza = picture.width() * twipsPerPixel;
    const double altezza = picture.height() * twipsPerPixel;
    // For an 800 by 600 pixel picture (12000 by 9000 twips) and a printable width of 11000, the
    // factor is (11000 - 1000) / 12000, about 0.83. Both sides share it, and it starts at 1, so
    // the picture is never enlarged.
    double fattore = 1;
    if (printer.printableWidthTwips() > sinistra && larghezza > 0)
        fattore = std::min(fattore, (printer.printableWidthTwips() - sinistra) / larghezza);
    if (printer.printableHeightTwips() > alto && altezza > 0)
        fattore = std::min(fattore, (printer.printableHeightTwips() - alto) / altezza);
    // The certificate is laid out again inside the page's area, at the printer's resolution, not
    // copied from the screen image.
    printer.paint(sinistra, alto, larghezza * fattore, altezza * fattore, [&](QPainter &pittore, const QRectF &area) {
        DisegnoAttestato disegno(pittore, area, sfondo, carattereIniziale);
        disegnaAttestato(disegno, sessione, data);
    });
}
