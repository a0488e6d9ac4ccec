#pragma once

#include "platform/printer.h"

#include <QImage>
#include <QList>
#include <memory>

// Keeps every text and picture with its position, page by page, for tests.
class RecordingPrinter : public Printer
{
public:
    struct Text
    {
        QString text;
        double x = 0;
        double y = 0;
        QString fontName;
        double size = 0;
        bool bold = false;
    };
    // A picture painted on the page, rendered at drawingDpi() with a white
    // paper behind it.
    struct Picture
    {
        double x = 0;
        double y = 0;
        double width = 0; // twips
        double height = 0;
        QImage image;
    };
    struct Page
    {
        QList<Text> texts;
        QList<Picture> pictures;
    };

    explicit RecordingPrinter(QStringList fontNames = {QStringLiteral("Arial"), QStringLiteral("Courier New"),
                                                       QStringLiteral("Courier")});

    QStringList fontNames() const override { return m_fontNames; }
    // A printer with other fonts, for example none of the fixed-pitch ones.
    void setFontNames(QStringList names) { m_fontNames = std::move(names); }
    void paint(double xTwips, double yTwips, double widthTwips, double heightTwips, const Drawing &draw) override;
    bool endDoc() override;

    // Pages ended so far; the page in progress is not among them.
    const QList<Page> &pages() const { return m_pages; }
    const Page &pageInProgress() const { return m_current; }
    bool hasPageInProgress() const { return m_started; }

    // Makes endDoc() fail, as a printer that goes away would.
    void setFailing(bool failing) { m_failing = failing; }
    // The printable size to report; 0, the default, reports none.
    void setPrintableWidth(double twips) { m_printableWidth = twips; }
    void setPrintableHeight(double twips) { m_printableHeight = twips; }
    double printableWidthTwips() const override { return m_printableWidth; }
    double printableHeightTwips() const override { return m_printableHeight; }
    QString errorString() const override;
    // The resolution pictures are rendered at, 300 dots to the inch unless set.
    void setDrawingDpi(int dpi) { m_drawingDpi = dpi; }
    int drawingDpi() const { return m_drawingDpi; }

protected:
    void drawText(double xTwips, double yTwips, const QFont &font, const QString &text) override;

private:
    QStringList m_fontNames;
    QList<Page> m_pages;
    Page m_current;
    bool m_started = false;
    bool m_failing = false;
    double m_printableWidth = 0;
    double m_printableHeight = 0;
    int m_drawingDpi = 300;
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
    // Makes beginJob() find nowhere to print, as a cancelled save dialog does.
    void setCancelling(bool cancelling) { m_cancelling = cancelling; }

private:
    std::unique_ptr<RecordingPrinter> m_printer;
    int m_jobs = 0;
    QString m_lastPdfName;
    bool m_cancelling = false;
};
