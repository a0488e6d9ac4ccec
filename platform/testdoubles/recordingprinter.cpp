/*
 * Records texts and rendered pictures into the page in progress, and moves that page to the
 * finished list when endDoc succeeds; the provider hands the same printer to every job and counts
 * the jobs.
 */
#include "platform/testdoubles/recordingprinter.h"

#include <QPainter>

RecordingPrinter::RecordingPrinter(QStringList fontNames)
    : m_fontNames(std::move(fontNames))
{ }

void RecordingPrinter::drawText(double xTwips, double yTwips, const QFont &font, const QString &text)
{
    m_started = true;
    m_current.texts.append({text, xTwips, yTwips, fontName(), font.pointSizeF(), font.bold()});
}

void RecordingPrinter::paint(double xTwips, double yTwips, double widthTwips, double heightTwips, const Drawing &draw)
{
    m_started = true;
    // Twips are 1/1440 inch, so at 300 dpi a width of 1440 twips becomes 300 pixels.
    const double perTwip = m_drawingDpi / 1440.0;
    const QRectF area(0, 0, widthTwips * perTwip, heightTwips * perTwip);
    // expandedTo keeps at least one pixel each way, so a zero-sized area still gives a non-null
    // image.
    QImage image(area.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Fonts given in points take their size from the image's resolution.
    image.setDotsPerMeterX(qRound(m_drawingDpi / 0.0254));
    image.setDotsPerMeterY(qRound(m_drawingDpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    // The clip keeps the drawing inside the picture's area.
    painter.setClipRect(area);
    draw(painter, area);
    // The painter is ended before the image is copied into the page.
    painter.end();
    m_current.pictures.append({xTwips, yTwips, widthTwips, heightTwips, image});
}

bool RecordingPrinter::endDoc()
{
    // A failing printer throws the page in progress away, so pages() gains nothing.
    if (m_failing) {
        m_current = Page();
        m_started = false;
        return false;
    }
    m_pages.append(m_current);
    m_current = Page();
    m_started = false;
    return true;
}

QString RecordingPrinter::errorString() const
{
    return m_failing ? QStringLiteral("stampante non disponibile") : QString();
}

RecordingPrinterProvider::RecordingPrinterProvider()
    : m_printer(std::make_unique<RecordingPrinter>())
{ }

RecordingPrinterProvider::~RecordingPrinterProvider() = default;

Printer *RecordingPrinterProvider::beginJob(QWidget *, const QString &pdfName)
{
    ++m_jobs;
    m_lastPdfName = pdfName;
    // A cancelled job is still counted and its name kept.
    return m_cancelling ? nullptr : m_printer.get();
}
