#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The colours the screens' designs share, named for what they show.
namespace colori {
inline const QColor rosso{255, 0, 0};
inline const QColor rossoScuro{192, 0, 0};
inline const QColor blu{0, 0, 255};
inline const QColor salmone{255, 224, 192};       // practice and worksheet backgrounds, the title panel
inline const QColor arancio{255, 192, 128};       // the title panel's shadow, the motto
inline const QColor gialloChiaro{255, 255, 192};  // main screen, worksheet frames, help panels
inline const QColor rosa{255, 192, 255};          // report, certificate, about and notice screens
inline const QColor fucsia{255, 128, 255};        // curtains and the close buttons on pink
inline const QColor azzurroChiaro{192, 255, 255}; // certificate picture, evaluation scale
} // namespace colori

// Fonts and colours as the screens' designs give them.
QFont carattere(const QString &famiglia, double punti, bool grassetto);
QFont fontArial(double punti, bool grassetto = true);

// How a text looks once its control, or a frame around it, is switched off:
// greyed as the platform does, or in its own colour, as a caption that only
// marks a place.
enum class WhenDisabled {
    Grey,
    SameColour
};

// Solid background and text colours that hold under every platform style.
void setBackgroundColour(QWidget *widget, const QColor &colour);
void setTextColour(QWidget *widget, const QColor &colour, WhenDisabled disabled = WhenDisabled::Grey);

// A label with its design name; a default font and an invalid colour keep
// what the label inherits. Its text is drawn smaller where it would not fit
// (FittingLabel).
QLabel *etichetta(QWidget *parent, const QString &nome, const QString &testo, const QFont &font = QFont(),
                  const QColor &colore = QColor(), Qt::Alignment allineamento = Qt::AlignCenter,
                  WhenDisabled disabled = WhenDisabled::Grey);
