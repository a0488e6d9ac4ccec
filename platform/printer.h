#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QWidget;
class Messages;

// One print job shaped like the screens use it: a current font and a current
// position in twips (1/1440 inch) from the top-left corner of the printable area.
// Text is placed with its top at the current position.
class Printer
{
public:
    virtual ~Printer() = default;

    // The printer's font names, in its own order.
    virtual QStringList fontNames() const = 0;

    void setFontName(const QString &name)
    {
        m_font.setFamily(name);
        m_fontName = name;
    }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool bold) { m_font.setBold(bold); }
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_font.pointSizeF(); }
    bool fontBold() const { return m_font.bold(); }

    void setCurrentX(double twips) { m_x = twips; }
    void setCurrentY(double twips) { m_y = twips; }
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }

    // Prints at the current position. Ending the line moves one line height of
    // the current font down, back to the left edge; otherwise the position
    // moves to the end of the text.
    void print(const QString &text, bool endLine = true);
    // An empty line: only moves down.
    void newLine() { print(QString(), true); }

    // What draws a picture on the page: painter paints on the printer's own
    // device, at its resolution, and area is the picture's rectangle there.
    using Drawing = std::function<void(QPainter &painter, const QRectF &area)>;
    // Lets draw paint the rectangle at (x, y) of the given size in twips,
    // clipped to it; nothing is scaled from the screen.
    virtual void paint(double xTwips, double yTwips, double widthTwips, double heightTwips, const Drawing &draw) = 0;

    // Ends the document, which prints the page. False when the page did not
    // reach the printer; errorString() then says why.
    virtual bool endDoc() = 0;
    virtual QString errorString() const { return QString(); }

    // True while nothing has gone wrong in this job.
    virtual bool isValid() const { return true; }

    // Size of the printable area in twips; 0 when the printer does not say.
    virtual double printableWidthTwips() const { return 0; }
    virtual double printableHeightTwips() const { return 0; }
    // Width of a text in the current font, in twips.
    double textWidth(const QString &text) const { return textWidthTwips(m_font, text); }

protected:
    virtual void drawText(double xTwips, double yTwips, const QFont &font, const QString &text) = 0;
    virtual double lineHeightTwips(const QFont &font) const;
    virtual double textWidthTwips(const QFont &font, const QString &text) const;
    QFont currentFont() const { return m_font; }

private:
    QFont m_font;
    QString m_fontName;
    double m_x = 0;
    double m_y = 0;
};

// The first of "Courier" or "Courier New" in the printer's list, or an empty string.
QString findCourier(const QStringList &fontNames);

// Hands out the printer for one print job.
class PrinterProvider
{
public:
    virtual ~PrinterProvider() = default;
    // The printer for a new job, owned by the provider and valid until the next
    // call; nullptr when the user cancelled choosing where to print.
    // pdfName is the file name suggested when the page has to go to a PDF file.
    virtual Printer *beginJob(QWidget *parent, const QString &pdfName) = 0;
};

// One printed page from start to end: asks the provider for a printer, lets
// page draw on it and ends the document. page returns false when it gave up
// before drawing anything (it has told the user why). A cancelled save dialog
// was the user's choice and needs no word; when the page fails to reach the
// printer or the file, a message box says why. The program goes on either way.
// True when the page was printed or saved.
bool printPage(PrinterProvider &provider, Messages &messages, QWidget *parent, const QString &pdfName,
               const std::function<bool(Printer &)> &page);

// The text of that message box.
QString printFailedText(const QString &reason);
