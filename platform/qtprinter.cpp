#include "platform/qtprinter.h"

#include "platform/recordingprinter.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

// A page on QPrinter: the default printer, or a PDF file.
class QtPrinter : public Printer
{
public:
    explicit QtPrinter(const QString &pdfPath)
        : m_printer(QPrinter::HighResolution)
    {
        if (!pdfPath.isEmpty()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(pdfPath);
        }
        m_printer.setFullPage(false);
    }

    QStringList fontNames() const override
    {
        QStringList names = QFontDatabase::families();
        // Debian has no face literally named "Courier New"; fontconfig serves the
        // name with a metric-compatible fixed-pitch face, which prints fine.
        for (const char *alias : {"Courier New", "Courier"}) {
            if (!names.contains(QLatin1String(alias)) && QFontInfo(QFont(QString::fromLatin1(alias))).fixedPitch())
                names.append(QString::fromLatin1(alias));
        }
        return names;
    }

    void drawImage(double xTwips, double yTwips, const QImage &image) override
    {
        if (!begin())
            return;
        // "At its own size": the image's pixels are screen pixels.
        const double scale = m_printer.resolution() / 96.0;
        const QRectF target(toDevice(xTwips), toDevice(yTwips), image.width() * scale, image.height() * scale);
        m_painter.drawImage(target, image);
    }

    bool endDoc() override
    {
        if (!begin())
            return false;
        const bool ok = m_painter.end();
        if (!ok)
            m_error = QStringLiteral("La stampa non è stata completata.");
        return ok && m_printer.printerState() != QPrinter::Error;
    }

    QString errorString() const override { return m_error; }
    bool isValid() const override { return m_error.isEmpty(); }

protected:
    void drawText(double xTwips, double yTwips, const QFont &font, const QString &text) override
    {
        if (!begin())
            return;
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, &m_printer);
        m_painter.drawText(QPointF(toDevice(xTwips), toDevice(yTwips) + metrics.ascent()), text);
    }

    double lineHeightTwips(const QFont &font) const override
    {
        return QFontMetricsF(font, const_cast<QPrinter *>(&m_printer)).height() * 1440.0 / m_printer.resolution();
    }

    double textWidthTwips(const QFont &font, const QString &text) const override
    {
        return QFontMetricsF(font, const_cast<QPrinter *>(&m_printer)).horizontalAdvance(text) * 1440.0
            / m_printer.resolution();
    }

private:
    double toDevice(double twips) const { return twips * m_printer.resolution() / 1440.0; }

    bool begin()
    {
        if (m_painter.isActive())
            return true;
        if (!m_error.isEmpty())
            return false;
        if (!m_painter.begin(&m_printer)) {
            m_error = QStringLiteral("Impossibile avviare la stampa: la stampante non risponde.");
            return false;
        }
        return true;
    }

    QPrinter m_printer;
    QPainter m_painter;
    QString m_error;
};

QString askPdfPathWithDialog(QWidget *parent, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent,
                                        QStringLiteral("Nessuna stampante: salva la pagina come PDF"),
                                        QDir(folder).filePath(suggestedName),
                                        QStringLiteral("Documenti PDF (*.pdf)"));
}

} // namespace

RecordingPrinterProvider::RecordingPrinterProvider()
    : m_printer(std::make_unique<RecordingPrinter>())
{
}

RecordingPrinterProvider::~RecordingPrinterProvider() = default;

Printer *RecordingPrinterProvider::beginJob(QWidget *, const QString &pdfName)
{
    ++m_jobs;
    m_lastPdfName = pdfName;
    return m_printer.get();
}

SystemPrinterProvider::SystemPrinterProvider()
    : m_askPdfPath(askPdfPathWithDialog)
{
}

SystemPrinterProvider::~SystemPrinterProvider() = default;

Printer *SystemPrinterProvider::beginJob(QWidget *parent, const QString &pdfName)
{
    m_current.reset();
    QString pdfPath = m_forcedPdf;
    if (pdfPath.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
        pdfPath = m_askPdfPath(parent, pdfName);
        if (pdfPath.isEmpty())
            return nullptr;
    }
    m_current = std::make_unique<QtPrinter>(pdfPath);
    return m_current.get();
}
