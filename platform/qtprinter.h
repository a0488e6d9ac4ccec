#pragma once

#include "platform/printer.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The real printer: the system's default printer, or a PDF file the user picks
// when there is no default printer.
//
// Qt hands a page to CUPS without looking at the answer, so a queue that is
// stopped or refuses jobs would lose the page without a word. Where the CUPS
// client "lp" is installed the page is therefore written as PDF in the printer's
// page layout and submitted with lp, whose verdict endDoc() reports.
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
    // Sends every job to this CUPS queue through this lp program, whatever the
    // default printer is, for tests and tools.
    void setQueue(const QString &queue, const QString &lpProgram)
    {
        m_forcedQueue = queue;
        m_forcedLp = lpProgram;
    }

private:
    std::unique_ptr<Printer> m_current;
    AskPdfPath m_askPdfPath;
    QString m_forcedPdf;
    QString m_forcedQueue;
    QString m_forcedLp;
};
