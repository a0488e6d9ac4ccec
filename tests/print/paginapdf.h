#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// What poppler's tools read back from a printed PDF: the words of each page
// with their boxes in points from the page's top-left corner, the fonts, and
// the page drawn as a picture.
struct PdfWord
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage
{
    double width = 0;
    double height = 0;
    QList<PdfWord> words;
};

struct PdfDocument
{
    QList<PdfPage> pages;
    QStringList fonts; // base font names, without the subset tag
    QString error;     // set when a tool failed
};

// pdftotext -bbox and pdffonts on the file.
PdfDocument readPdf(const QString &path);
// The first page drawn by pdftoppm at the given resolution.
QImage renderFirstPage(const QString &path, int dpi, QString *error);

// A text as the program prints it: at (x, y) twips from the top-left corner of
// the printable area, top of the text at y, in a font of the given size.
struct PrintedText
{
    QString text;
    double xTwips = 0;
    double yTwips = 0;
    double points = 0;
};

// Compares a page printed in a fixed-pitch font with the texts it should carry.
// Every word of every text must be on the page where a Courier-compatible face
// (advance 0.6 em) puts it, within a few points, starting from origin (the
// printable area's corner, in points); the page must carry nothing else.
// Returns an empty string, or what is wrong followed by the page's words.
QString compareFixedPitchPage(const PdfPage &page, const QList<PrintedText> &expected, QPointF origin);

// Compares a certificate page with the lines the screen drew: every word of
// lines, in order, inside area (points from the page's top-left corner), the
// first line titleWidth points wide (within 8 %), and no other word.
// Returns an empty string, or what is wrong followed by the page's words.
QString compareCertificatePage(const PdfPage &page, const QStringList &lines, const QRectF &area, double titleWidth);

// The pictures in a PDF file (pdfimages -list); -1 with error when the tool fails.
int countImages(const QString &path, QString *error);

// The fonts that are not a fixed-pitch face of the Courier kind.
QStringList notFixedPitch(const QStringList &fonts);
