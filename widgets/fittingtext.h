#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>

// The screens keep their designed font sizes while their controls grow and
// shrink with the window. Where a text no longer fits its control at the
// designed size (a small display, a long name), it is drawn smaller, just as
// much as it needs; the control's own font stays as designed, so the text
// grows back when there is room again.

// The largest font, down from designed in quarter points, in which text
// drawn with flags (alignment, Qt::TextWordWrap) lies whole inside a box of
// size area; the smallest tried when none does.
QFont fittingFont(const QFont &designed, const QSize &area, int flags, const QString &text);

// A plain-text label that draws its text in the fitting font.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;
    int textFlags() const;

    // Fitting lays the text out several times: paints repeat the last answer.
    struct Fitted
    {
        QString text;
        QSize area;
        QFont font;
        int flags = 0;
        QFont fitted;
    };
    mutable Fitted m_fitted;
};

// The font w draws its text in now: the fitting font of a fitting label or a
// selection button, the control's own font for any other.
QFont drawnFont(const QWidget *w);
