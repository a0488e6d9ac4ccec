#pragma once

#include "platform/printer.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class RecordingPrinter;

// Hands out the printer for one print job.
class PrinterProvider
{
public:
    virtual ~PrinterProvider() = default;
    // The printer for a new job, owned by the provider and valid until the next
    // call; nullptr when there is nowhere to print (the user cancelled).
    // pdfName is the file name suggested when the page has to go to a PDF file.
    virtual Printer *beginJob(QWidget *parent, const QString &pdfName) = 0;
};

// A provider for tests: every job goes to one recording printer, which keeps
// its font and pages across jobs.
class RecordingPrinterProvider : public PrinterProvider
{
public:
    RecordingPrinterProvider();
    ~RecordingPrinterProvider() override;
    Printer *beginJob(QWidget *parent, const QString &pdfName) override;
    RecordingPrinter &printer() { return *m_printer; }
    int jobs() const { return m_jobs; }
    QString lastPdfName() const { return m_lastPdfName; }

private:
    std::unique_ptr<RecordingPrinter> m_printer;
    int m_jobs = 0;
    QString m_lastPdfName;
};

// The real printer: the system's default printer, or a PDF file the user picks
// when there is no default printer.
class SystemPrinterProvider : public PrinterProvider
{
public:
    using AskPdfPath = std::function<QString(QWidget *parent, const QString &suggestedName)>;

    SystemPrinterProvider();
    ~SystemPrinterProvider() override;
    Printer *beginJob(QWidget *parent, const QString &pdfName) override;

    // Replaces the save dialog, for tests.
    void setAskPdfPath(AskPdfPath ask) { m_askPdfPath = std::move(ask); }
    // Prints into this PDF file instead of any printer, for tests and tools.
    void setPdfOutput(const QString &path) { m_forcedPdf = path; }

private:
    std::unique_ptr<Printer> m_current;
    AskPdfPath m_askPdfPath;
    QString m_forcedPdf;
};
