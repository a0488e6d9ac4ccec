/*
 * Builds the small fixed dialogs. The constructor sets the caption, the background and a design
 * size converted from twips. The helpers place labels and one close button at twip positions on
 * top of that. apri centres the dialog at the design size and then runs it modally.
 */
#include "shell/schermatainformativa.h"

#include "platform/windows.h"
#include "widgets/forme.h"
#include "widgets/proportionallayout.h"
#include "widgets/schermate.h"

#include <QLabel>
#include <QPushButton>

SchermataInformativa::SchermataInformativa(const QString &caption, const QColor &background, int widthTwips,
                                           int heightTwips, bool resizable, QWidget *parent)
    : QDialog(parent)
    , m_designSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips))
{
    setWindowTitle(caption);
    setBackgroundColour(this, background);
    setModal(true);
    // A resizable screen starts at the design size and can then be resized; otherwise the size is
    // locked.
    if (resizable)
        resize(m_designSize);
    else
        setFixedSize(m_designSize);
}

int SchermataInformativa::apri()
{
    // At its design size: a resizable screen must not shrink to fit its contents first.
    centreOnScreen(this, m_designSize);
    return exec();
}

QLabel *SchermataInformativa::etichetta(const QString &text, int left, int top, int width, int height,
                                        const QFont &font, const QColor &colour, Qt::Alignment alignment, bool wrap)
{
    // The label gets an empty object name; word wrap and placement are applied after it is
    // created.
    QLabel *label = ::etichetta(this, QString(), text, font, colour, alignment);
    label->setWordWrap(wrap);
    placeTwips(label, left, top, width, height);
    return label;
}

QPushButton *SchermataInformativa::pulsanteChiudi(int left, int top, int width, int height, const QColor &colour)
{
    QPushButton *button = ::pulsanteChiudi(this, QStringLiteral("cmdChiudi"), colour);
    placeTwips(button, left, top, width, height);
    // The close button accepts the dialog, so the exec inside apri returns QDialog::Accepted.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}
