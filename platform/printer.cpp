/*
 * Holds the device-independent side of printing: it moves the current position as text is printed
 * and measures in twips from screen font metrics, unless a subclass measures on its own device. It
 * also runs one whole page and reports a failed end to the user.
 */
#include "platform/printer.h"

#include "platform/messages.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

namespace {
double twipsPerPixel()
{
    // Font metrics come in pixels of the screen; twips are 1/1440 inch.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 dpi one pixel is 15 twips. A zero or negative dpi falls back to 96.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}
} // namespace

void Printer::print(const QString &text, bool endLine)
{
    // Empty text draws nothing, which is how newLine only moves down.
    if (!text.isEmpty())
        drawText(m_x, m_y, m_font, text);
    if (endLine) {
        m_x = 0;
        m_y += lineHeightTwips(m_font);
    } else {
        // Without endLine, the next print continues right after this text on the same line.
        m_x += textWidthTwips(m_font, text);
    }
}

double Printer::lineHeightTwips(const QFont &font) const
{
    return QFontMetricsF(font).height() * twipsPerPixel();
}

double Printer::textWidthTwips(const QFont &font, const QString &text) const
{
    return QFontMetricsF(font).horizontalAdvance(text) * twipsPerPixel();
}

QString findCourier(const QStringList &fontNames)
{
    for (const QString &name : fontNames) {
        if (name == QLatin1String("Courier") || name == QLatin1String("Courier New"))
            return name;
    }
    return QString();
}

QString printFailedText(const QString &reason)
{
    return QStringLiteral("La stampa non è riuscita: %1\n"
                          "Non hai perso nulla: puoi riprovare quando la stampante è pronta.")
        .arg(reason.isEmpty() ? QStringLiteral("errore sconosciuto.") : reason);
}

bool printPage(PrinterProvider &provider, Messages &messages, QWidget *parent, const QString &pdfName,
               const std::function<bool(Printer &)> &page)
{
    Printer *printer = provider.beginJob(parent, pdfName);
    // A null printer means the user cancelled the choice, so no message is shown.
    if (!printer)
        return false;
    // When page gives up, endDoc is not called and no message is shown, because page has already
    // told the user.
    if (!page(*printer))
        return false;
    if (!printer->endDoc()) {
        messages.inform(parent, printFailedText(printer->errorString()));
        return false;
    }
    return true;
}
