/*
 * Reads the PDFs the print tests produce through the poppler command-line tools and checks their
 * layout. readPdf() runs pdftotext -bbox for each page's size and word boxes, and pdffonts for the
 * embedded font names; renderFirstPage() and countImages() use pdftoppm and pdfimages. The compare
 * functions take a PdfPage from readPdf() and return an empty string on a match, or a message,
 * mostly ending in a list of every word's position. Positions are in points, with yMin taken as a
 * word's top.
 */
#include "paginapdf.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// A start failure, a timeout after 60 s or a non-zero exit fills *error with the program, its last
// argument and its stderr. Output is read only on success and may be null.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed on %2: %3")
                     .arg(program, arguments.last(), QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// A Courier-compatible face advances 0.6 em for every character.
constexpr double fixedAdvance = 0.6;
// In points: how far a word's left edge, and its width, may differ from the prediction.
constexpr double toleranceX = 1.5;
// pdftotext puts a word's top where the embedded font's own ascent says, a
// little below the top Qt placed the text at: by a fraction of the size that
// is the same for every word of one face. A word may sit that far down, and
// no word may stray from the page's common fraction by more than this.
constexpr double maxAscentGap = 0.3;
// In points: how far a word's top may rise above its placed top, and by how much it may miss the
// page's common drop.
constexpr double toleranceY = 1.5;

QString describe(const PdfWord &w)
{
    return QStringLiteral("\"%1\" at (%2, %3)").arg(w.text).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);
}

QString dump(const PdfPage &page)
{
    QStringList lines;
    for (const PdfWord &w : page.words)
        lines << QStringLiteral("  ") + describe(w);
    return QStringLiteral("\nwords on the page:\n") + lines.join(QLatin1Char('\n'));
}

} // namespace

// Each page element starts a new PdfPage, and each word element goes to the latest one; words
// before any page are dropped. readElementText() consumes the word's end element, so the loop
// continues after it. Any error returns the pages gathered so far, with document.error set.
PdfDocument readPdf(const QString &path)
{
    PdfDocument document;
    QByteArray xml;
    if (!runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &xml,
                 &document.error))
        return document;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("page")) {
            PdfPage page;
            page.width = attributes.value(QLatin1String("width")).toDouble();
            page.height = attributes.value(QLatin1String("height")).toDouble();
            document.pages.append(page);
        } else if (reader.name() == QLatin1String("word") && !document.pages.isEmpty()) {
            PdfWord word;
            word.xMin = attributes.value(QLatin1String("xMin")).toDouble();
            word.yMin = attributes.value(QLatin1String("yMin")).toDouble();
            word.xMax = attributes.value(QLatin1String("xMax")).toDouble();
            word.yMax = attributes.value(QLatin1String("yMax")).toDouble();
            word.text = reader.readElementText();
            document.pages.last().words.append(word);
        }
    }
    if (reader.hasError()) {
        document.error = QStringLiteral("pdftotext gave unreadable output: ") + reader.errorString();
        return document;
    }

    QByteArray fonts;
    if (!runTool(QStringLiteral("pdffonts"), {path}, &fonts, &document.error))
        return document;
    const QStringList lines = QString::fromLocal8Bit(fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines, then one font a line with its name first.
    for (int i = 2; i < lines.size(); ++i) {
        // The name is the first space-separated field. Subset fonts carry a six-letter tag and a
        // plus sign, so "ABCDEF+Courier" becomes "Courier".
        QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (name.size() > 7 && name[6] == QLatin1Char('+'))
            name = name.mid(7);
        document.fonts << name;
    }
    return document;
}

// Renders only page 1 into a temporary folder that is removed on return. With -singlefile,
// pdftoppm writes prefix.png without a page number. The image is converted to 32-bit RGB so
// callers compare pixels in one format.
QImage renderFirstPage(const QString &path, int dpi, QString *error)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("pagina"));
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path, prefix},
                 nullptr, error))
        return QImage();
    QImage image(prefix + QStringLiteral(".png"));
    if (image.isNull())
        *error = QStringLiteral("pdftoppm wrote no picture of ") + path;
    return image.convertToFormat(QImage::Format_RGB32);
}

// Checks in order that every word box lies within area grown by 1 point on each side, and that the
// words equal the lines split on blanks. Then the title, lines[0], must span from the first word's
// left edge to its last word's right edge within 8 percent of titleWidth: for 200 points, anything
// from 184 to 216 passes.
QString compareCertificatePage(const PdfPage &page, const QStringList &lines, const QRectF &area, double titleWidth)
{
    QStringList read;
    for (const PdfWord &w : page.words) {
        read << w.text;
        // A word's box takes its font's whole height, a little over the size.
        if (!area.adjusted(-1, -1, 1, 1).contains(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))))
            return describe(w) + QStringLiteral(" lies outside the certificate") + dump(page);
    }
    const QStringList expected = lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (read != expected)
        return QStringLiteral("the words are not \"%1\"").arg(expected.join(QLatin1Char(' '))) + dump(page);
    // Word boxes are as high as the producer of the PDF makes them; their
    // width follows the type's size. A certificate shrunk to its picture
    // finds its scale on each device's own metrics: a few per cent apart.
    const int titleWords = int(lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    if (titleWords > 0) {
        // read equals expected here, so page.words holds at least titleWords entries.
        const double wide = page.words.at(titleWords - 1).xMax - page.words.first().xMin;
        if (qAbs(wide - titleWidth) > titleWidth * 0.08)
            return QStringLiteral("the title is %1 points wide, not %2").arg(wide).arg(titleWidth) + dump(page);
    }
    return QString();
}

// The count is the non-empty lines minus the two heading lines; -1 on failure.
int countImages(const QString &path, QString *error)
{
    QByteArray list;
    if (!runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, &list, error))
        return -1;
    // Two heading lines, then one picture a line.
    return int(QString::fromLocal8Bit(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

// Each expected item is a line placed xTwips and yTwips from origin, at 20 twips to the point.
// Every page word must be matched by exactly one predicted word, and the drops below their placed
// tops must agree page-wide.
QString compareFixedPitchPage(const PdfPage &page, const QList<PrintedText> &expected, QPointF origin)
{
    // The claimed page word, the top its line was placed at, and the line's size, kept for the
    // common-drop check.
    struct Placed
    {
        int word;
        double top;
        double points;
    };
    QList<Placed> placed;
    QList<bool> claimed(page.words.size(), false);
    static const QRegularExpression nonBlank(QStringLiteral("\\S+"));
    for (const PrintedText &item : expected) {
        const double left = origin.x() + item.xTwips / 20.0;
        const double top = origin.y() + item.yTwips / 20.0;
        const double advance = fixedAdvance * item.points;
        auto words = nonBlank.globalMatch(item.text);
        while (words.hasNext()) {
            const auto match = words.next();
            // Each non-blank run sits at its character offset times 0.6 em. In a 10 pt face, "ab
            // cd" puts "cd" at left + 3 × 6 = 18 points, 12 points wide.
            const double x = left + match.capturedStart() * advance;
            const double width = match.capturedLength() * advance;
            int found = -1;
            // Takes the first unclaimed word with the same text, within 1.5 points horizontally
            // and between 1.5 points above the top and 0.3 em plus 1.5 points below it. Claiming
            // makes repeated words map one to one.
            for (int i = 0; i < page.words.size() && found < 0; ++i) {
                const PdfWord &w = page.words[i];
                const double below = w.yMin - top;
                if (!claimed[i] && w.text == match.captured() && std::abs(w.xMin - x) <= toleranceX
                    && below >= -toleranceY && below <= maxAscentGap * item.points + toleranceY)
                    found = i;
            }
            if (found < 0) {
                return QStringLiteral("\"%1\" of the line \"%2\" is not at (%3, %4) in a %5 pt fixed-pitch face")
                           .arg(match.captured(), item.text)
                           .arg(x, 0, 'f', 1)
                           .arg(top, 0, 'f', 1)
                           .arg(item.points)
                    + dump(page);
            }
            const PdfWord &w = page.words[found];
            if (std::abs((w.xMax - w.xMin) - width) > toleranceX)
                return QStringLiteral("%1 is %2 pt wide, not the %3 pt of a %4 pt fixed-pitch face")
                    .arg(describe(w))
                    .arg(w.xMax - w.xMin, 0, 'f', 1)
                    .arg(width, 0, 'f', 1)
                    .arg(item.points);
            claimed[found] = true;
            placed.append({found, top, item.points});
        }
    }
    QStringList extra;
    // Any word left unclaimed is text the page should not carry.
    for (int i = 0; i < page.words.size(); ++i) {
        if (!claimed[i])
            extra << describe(page.words[i]);
    }
    if (!extra.isEmpty())
        return QStringLiteral("the page carries more than it should: ") + extra.join(QStringLiteral(", "));

    if (placed.isEmpty())
        return QString();
    QList<double> gaps;
    for (const Placed &p : std::as_const(placed))
        gaps << (page.words[p.word].yMin - p.top) / p.points;
    std::sort(gaps.begin(), gaps.end());
    // The median drop is the page's common fraction; with an even count, the upper middle is
    // taken. For example, drops of 0.18, 0.19 and 0.20 give 0.19, so a 12 pt word's top is
    // expected 2.28 points below its placed top, within 1.5 points.
    const double common = gaps[gaps.size() / 2];
    for (const Placed &p : std::as_const(placed)) {
        const double expectedTop = p.top + common * p.points;
        if (std::abs(page.words[p.word].yMin - expectedTop) > toleranceY)
            return QStringLiteral("%1 is out of line: its top should be at %2 like the rest of the page")
                .arg(describe(page.words[p.word]))
                .arg(expectedTop, 0, 'f', 1);
    }
    return QString();
}

// Returns the names matching neither "mono" nor "courier", in any case. An empty result means
// every font's name is Courier- or mono-like.
QStringList notFixedPitch(const QStringList &fonts)
{
    static const QRegularExpression courierKind(QStringLiteral("mono|courier"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList others;
    for (const QString &font : fonts) {
        if (!courierKind.match(font).hasMatch())
            others << font;
    }
    return others;
}
