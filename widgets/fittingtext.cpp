#include "widgets/fittingtext.h"

#include "widgets/selectionbutton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace {

constexpr double passo = 0.25; // points
constexpr double minimo = 6.0; // points: below this a pupil could not read it

// Whether text fits a box of size area, laid out line by line as
// QPainter::drawText lays it out with flags: no line's advance wider than the
// box, and the lines no taller than it. A glyph's ink may stand out of its
// advance by its side bearing ("j", "f"), as it does in any label. A line
// taller than the box still fits when its ink lies within the box's height:
// a 72 pt digit in a box shorter than its font's line height.
bool entra(const QFont &font, const QSizeF &area, int flags, const QString &text)
{
    const bool aCapo = flags & Qt::TextWordWrap;
    QTextLayout layout(text, font);
    QTextOption opzioni;
    opzioni.setWrapMode(aCapo ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(opzioni);
    QList<QTextLine> righe;
    double altezza = 0;
    layout.beginLayout();
    for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
        riga.setLineWidth(aCapo ? area.width() : 1.0e6);
        riga.setPosition(QPointF(0, altezza));
        altezza += riga.height();
        righe.append(riga);
    }
    layout.endLayout();

    for (const QTextLine &riga : std::as_const(righe)) {
        if (riga.naturalTextWidth() > area.width())
            return false;
    }
    if (altezza <= area.height())
        return true;
    double dy = 0;
    if (flags & Qt::AlignVCenter)
        dy = (area.height() - altezza) / 2;
    else if (flags & Qt::AlignBottom)
        dy = area.height() - altezza;
    const QFontMetricsF metriche(font);
    for (const QTextLine &riga : std::as_const(righe)) {
        const QRectF inchiostro = metriche.tightBoundingRect(text.mid(riga.textStart(), riga.textLength()));
        if (inchiostro.isEmpty())
            continue;
        const double base = dy + riga.y() + riga.ascent();
        if (base + inchiostro.top() < 0 || base + inchiostro.bottom() > area.height())
            return false;
    }
    return true;
}

} // namespace

QFont fittingFont(const QFont &designed, const QSize &area, int flags, const QString &text)
{
    const double punti = designed.pointSizeF();
    if (text.isEmpty() || area.isEmpty() || punti <= minimo || entra(designed, area, flags, text))
        return designed;
    // Sizes minimo + k * passo below the designed one; the largest that fits, found by halving.
    const int passi = int(std::ceil((punti - minimo) / passo));
    QFont prova = designed;
    const auto entraAlPasso = [&](int k) {
        prova.setPointSizeF(minimo + k * passo);
        return entra(prova, area, flags, text);
    };
    int basso = 0;        // the smallest: used even when it does not fit
    int alto = passi - 1; // the largest candidate below the designed size
    while (basso < alto) {
        const int mezzo = (basso + alto + 1) / 2;
        if (entraAlPasso(mezzo))
            basso = mezzo;
        else
            alto = mezzo - 1;
    }
    prova.setPointSizeF(minimo + basso * passo);
    return prova;
}

QRect FittingLabel::textArea() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

int FittingLabel::textFlags() const
{
    return int(QStyle::visualAlignment(layoutDirection(), alignment())) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
}

QFont FittingLabel::drawnFont() const
{
    const QString testo = text();
    const QSize area = textArea().size();
    const int flags = textFlags();
    if (testo != m_fitted.text || area != m_fitted.area || font() != m_fitted.font || flags != m_fitted.flags)
        m_fitted = {testo, area, font(), flags, fittingFont(font(), area, flags, testo)};
    return m_fitted.fitted;
}

void FittingLabel::paintEvent(QPaintEvent *event)
{
    const bool testoSemplice =
        textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    const QFont carattere = testoSemplice ? drawnFont() : font();
    if (carattere == font() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // QLabel's own drawing of a plain text, in the fitting font.
    QPainter pittore(this);
    drawFrame(&pittore);
    pittore.setFont(carattere);
    style()->drawItemText(&pittore, textArea(), textFlags(), palette(), isEnabled(), text(), foregroundRole());
}

QFont drawnFont(const QWidget *w)
{
    if (const auto *label = dynamic_cast<const FittingLabel *>(w))
        return label->drawnFont();
    if (const auto *button = qobject_cast<const SelectionButton *>(w))
        return button->drawnFont();
    return w->font();
}
