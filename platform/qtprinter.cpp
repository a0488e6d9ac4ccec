/*
 * Implements the system printer provider on QPrinter. Each job draws into a QtPrinter that sends
 * the finished page to a PDF file, to a CUPS queue through the lp command, or through Qt's own
 * printing. beginJob picks the destination: a forced file or queue first, then the default
 * printer, and a save dialog when there is no printer. Every drawing call opens the painter on
 * first use through begin, so the first error stops all later drawing and endDoc reports it. For a
 * queue, the page is written to a temporary PDF, then lp is run and waited on.
 */
#include "platform/qtprinter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// These are the milliseconds allowed for lp to start, and then for it to finish once it has
// started.
constexpr int lpStartMs = 10000;
constexpr int lpFinishMs = 60000;

// Where a page goes once it is drawn.
enum class Destination {
    PdfFile, // a file the user or a tool chose
    Queue,   // a CUPS queue, through lp, which tells whether it took the page
    Native,  // Qt's own CUPS submission, when lp is missing
};

// A page on QPrinter. Painting starts with the first thing drawn, so a job that
// gives up before drawing leaves no file and sends nothing.
class QtPrinter : public Printer
{
public:
    static std::unique_ptr<QtPrinter> toPdf(const QString &path)
    {
        std::unique_ptr<QtPrinter> p(new QtPrinter(Destination::PdfFile));
        p->m_printer.setOutputFormat(QPrinter::PdfFormat);
        p->m_printer.setOutputFileName(path);
        p->m_pdfPath = path;
        return p;
    }

    static std::unique_ptr<QtPrinter> toQueue(const QString &queue, const QString &lp, const QString &title)
    {
        std::unique_ptr<QtPrinter> p(new QtPrinter(Destination::Queue));
        p->m_queue = queue;
        p->m_lp = lp;
        p->m_title = title;
        // The page takes the size and margins the queue itself prints with.
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
        if (!info.isNull()) {
            QPrinter native(info, QPrinter::HighResolution);
            p->m_printer.setPageLayout(native.pageLayout());
        }
        // The page is written as PDF into the spool file, which submit then hands to lp.
        p->m_printer.setOutputFormat(QPrinter::PdfFormat);
        p->m_printer.setDocName(title);
        p->m_spool.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("pagina-XXXXXX.pdf")));
        // open creates the temporary file with a unique name. Closing it keeps the file, since
        // QTemporaryFile removes it only when destroyed, and QPrinter then writes to that name.
        if (p->m_spool.open()) {
            p->m_spool.close();
            p->m_printer.setOutputFileName(p->m_spool.fileName());
        } else {
            // A spool failure is only recorded here. begin then refuses to start, and endDoc
            // returns this message.
            p->m_error = QStringLiteral("non riesco a preparare la pagina nella cartella temporanea.");
        }
        return p;
    }

    static std::unique_ptr<QtPrinter> native(const QString &title)
    {
        std::unique_ptr<QtPrinter> p(new QtPrinter(Destination::Native));
        // No output format or file is set, so QPrinter keeps its native output.
        p->m_printer.setDocName(title);
        return p;
    }

    ~QtPrinter() override
    {
        // A job left unfinished is dropped, not printed.
        if (m_painter.isActive()) {
            // abort cancels the job before the painter ends, so ending the painter does not finish
            // the page.
            m_printer.abort();
            m_painter.end();
        }
    }

    QStringList fontNames() const override
    {
        QStringList names = QFontDatabase::families();
        // Debian has no face literally named "Courier New", and "Courier" only
        // as hidden bitmap fonts; fontconfig serves both names with a
        // metric-compatible fixed-pitch face, which prints fine.
        for (const char *alias : {"Courier New", "Courier"}) {
            const QString name = QString::fromLatin1(alias);
            // A name is added only when it is missing from the list and the font resolves to a
            // fixed-pitch face.
            if (!names.contains(name) && QFontInfo(QFont(name)).fixedPitch())
                names.append(name);
        }
        return names;
    }

    void paint(double xTwips, double yTwips, double widthTwips, double heightTwips, const Drawing &draw) override
    {
        if (!begin())
            return;
        // Twips become device pixels at the printer's resolution. At 1200 dpi, one inch (1440
        // twips) is 1200 pixels.
        const QRectF area(toDevice(xTwips), toDevice(yTwips), toDevice(widthTwips), toDevice(heightTwips));
        // save and restore stop the clip, and any state that draw changes, from carrying over to
        // later text.
        m_painter.save();
        m_painter.setClipRect(area);
        draw(m_painter, area);
        m_painter.restore();
    }

    bool endDoc() override
    {
        // begin here lets a job with nothing drawn still start and end the painter. It returns
        // false when an earlier step failed.
        if (!begin())
            return false;
        const bool ended = m_painter.end();
        if (!ended || m_printer.printerState() == QPrinter::Error) {
            m_error = QStringLiteral("la stampante non ha accettato la pagina.");
            return false;
        }
        switch (m_destination) {
        case Destination::PdfFile:
            // A missing or empty file counts as a failure even when the painter ended normally.
            if (QFileInfo(m_pdfPath).size() <= 0) {
                m_error = QStringLiteral("il file %1 non è stato scritto.").arg(QDir::toNativeSeparators(m_pdfPath));
                return false;
            }
            return true;
        case Destination::Queue: return submit();
        // Native submission gives no further status to check.
        case Destination::Native: return true;
        }
        return true;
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
        // A position marks the top of the text, but QPainter::drawText places the baseline, so the
        // font's ascent on the printer is added.
        m_painter.drawText(QPointF(toDevice(xTwips), toDevice(yTwips) + metrics.ascent()), text);
    }

    double lineHeightTwips(const QFont &font) const override
    {
        // The font is measured on the printer, then device pixels become twips: height × 1440 /
        // resolution.
        return QFontMetricsF(font, device()).height() * 1440.0 / m_printer.resolution();
    }

    double printableWidthTwips() const override
    {
        // The printable rectangle is in points (1/72 inch), and times 20 gives twips.
        return m_printer.pageLayout().paintRect(QPageLayout::Point).width() * 20.0;
    }

    double printableHeightTwips() const override
    {
        return m_printer.pageLayout().paintRect(QPageLayout::Point).height() * 20.0;
    }

    double textWidthTwips(const QFont &font, const QString &text) const override
    {
        return QFontMetricsF(font, device()).horizontalAdvance(text) * 1440.0 / m_printer.resolution();
    }

private:
    explicit QtPrinter(Destination destination)
        : m_printer(QPrinter::HighResolution)
        , m_destination(destination)
    {
        // Without full page, the origin is the printable area's top-left corner, which is where
        // Printer's coordinates start.
        m_printer.setFullPage(false);
    }

    // QFontMetricsF wants a non-const device; measuring does not change it.
    QPaintDevice *device() const { return const_cast<QPrinter *>(&m_printer); }
    double toDevice(double twips) const { return twips * m_printer.resolution() / 1440.0; }

    bool begin()
    {
        if (m_painter.isActive())
            return true;
        // A recorded error stops every later drawing call before the painter is started.
        if (!m_error.isEmpty())
            return false;
        if (!m_painter.begin(&m_printer)) {
            m_error = m_destination == Destination::PdfFile
                ? QStringLiteral("non riesco a scrivere il file %1.").arg(QDir::toNativeSeparators(m_pdfPath))
                : QStringLiteral("la stampante non risponde.");
            return false;
        }
        return true;
    }

    bool submit()
    {
        QProcess lp;
        lp.setProgram(m_lp);
        QStringList arguments{QStringLiteral("-d"), m_queue, QStringLiteral("-t"), m_title};
        // The page size's key is passed as the media option, so lp prints on the size the page was
        // laid out for.
        const QString media = m_printer.pageLayout().pageSize().key();
        if (!media.isEmpty())
            arguments << QStringLiteral("-o") << QStringLiteral("media=") + media;
        arguments << m_spool.fileName();
        lp.setArguments(arguments);
        lp.start(QIODevice::ReadOnly);
        if (!lp.waitForStarted(lpStartMs)) {
            m_error = QStringLiteral("non riesco ad avviare il programma di stampa %1.").arg(m_lp);
            return false;
        }
        // On a timeout, lp is killed and briefly waited on so that it ends before the call
        // returns.
        if (!lp.waitForFinished(lpFinishMs)) {
            lp.kill();
            lp.waitForFinished(lpStartMs);
            m_error = QStringLiteral("la stampante %1 non ha risposto.").arg(m_queue);
            return false;
        }
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            // lp's error output, when there is any, becomes the reason shown to the user.
            const QString reason = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
            m_error = reason.isEmpty()
                ? QStringLiteral("la stampante %1 ha rifiutato la pagina.").arg(m_queue)
                : QStringLiteral("la stampante %1 ha rifiutato la pagina (%2).").arg(m_queue, reason);
            return false;
        }
        return true;
    }

    QPrinter m_printer;
    QPainter m_painter;
    Destination m_destination;
    QString m_pdfPath;
    QString m_queue;
    QString m_lp;
    QString m_title;
    QTemporaryFile m_spool;
    QString m_error;
};

QString askPdfPathWithDialog(QWidget *parent, const QString &suggestedName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents folder is unknown or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Nessuna stampante: salva la pagina come PDF"), folder,
                       QStringLiteral("Documenti PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing is selected, and beginJob treats that as a
    // cancel.
    return dialog.selectedFiles().value(0);
}

QString jobTitle(const QString &pdfName)
{
    const QString title = QFileInfo(pdfName).completeBaseName();
    // A pdfName with no base name still gives the job a title.
    return title.isEmpty() ? QStringLiteral("Stampa") : title;
}

} // namespace

SystemPrinterProvider::SystemPrinterProvider()
    : m_askPdfPath(askPdfPathWithDialog)
{ }

SystemPrinterProvider::~SystemPrinterProvider() = default;

Printer *SystemPrinterProvider::beginJob(QWidget *parent, const QString &pdfName)
{
    // The previous job's printer is destroyed first. If it was left unfinished, its destructor
    // aborts it.
    m_current.reset();
    const QString title = jobTitle(pdfName);
    // A forced PDF path takes precedence over a forced queue, and either one takes precedence over
    // the system's printers.
    if (!m_forcedPdf.isEmpty()) {
        m_current = QtPrinter::toPdf(m_forcedPdf);
    } else if (!m_forcedQueue.isEmpty()) {
        m_current = QtPrinter::toQueue(m_forcedQueue, m_forcedLp, title);
    } else {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull()) {
            // Without a default printer QPainter::begin fails without a word:
            // the page goes to a file of the user's choice instead.
            const QString path = m_askPdfPath(parent, pdfName);
            // An empty path means the user cancelled: null is returned and no message is shown.
            if (path.isEmpty())
                return nullptr;
            m_current = QtPrinter::toPdf(path);
        } else {
            const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
            // Without lp, Qt submits the page itself, and no acceptance by the queue is checked.
            if (lp.isEmpty())
                m_current = QtPrinter::native(title);
            else
                m_current = QtPrinter::toQueue(printer.printerName(), lp, title);
        }
    }
    return m_current.get();
}
