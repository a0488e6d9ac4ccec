#include "platform/testdoubles/recordingprinter.h"

RecordingPrinter::RecordingPrinter(QStringList fontNames)
    : m_fontNames(std::move(fontNames))
{ }

void RecordingPrinter::drawText(double xTwips, double yTwips, const QFont &font, const QString &text)
{
    m_started = true;
    m_current.texts.append({text, xTwips, yTwips, fontName(), font.pointSizeF(), font.bold()});
}

void RecordingPrinter::drawImage(double xTwips, double yTwips, double widthTwips, double heightTwips,
                                 const QImage &image)
{
    m_started = true;
    m_current.images.append({xTwips, yTwips, image.size(), widthTwips, heightTwips, image});
}

bool RecordingPrinter::endDoc()
{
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
    return m_cancelling ? nullptr : m_printer.get();
}
