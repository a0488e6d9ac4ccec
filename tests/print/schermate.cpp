/*
 * Drives the program's real print screens from tests and works out, from the page layouts, what
 * each printed page must carry. BancoStampa owns the session fixture, a seeded random source and
 * the system printers with the save dialog replaced. It opens screens as delete-on-close children
 * of apertoDa, and its destructor flushes their deletion while those services still exist.
 * svolgiEsercitazione plays a practice through the model with a manual clock, and premi, clicca
 * and scriviNome work the screens through simulated mouse and keys. The page builders give text
 * positions in twips, and the geometry helpers turn twips and 96 dpi pixels into points, which
 * paginaAttorno checks against a rendered page.
 */
#include "schermate.h"

#include "model/flusso.h"
#include "model/generazione.h"
#include "model/sessione.h"
#include "model/testi.h"
#include "model/valutazione.h"
#include "platform/clock.h"
#include "platform/randomsource.h"
#include "platform/testdoubles/manualclock.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "worksheets/frmstampaschede.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

#include <cmath>

BancoStampa::BancoStampa(quint32 seme)
    : caso(seme)
{
    // The replacement dialog records each suggested file name and answers with whatever
    // rispostaPdf holds when it is called, so a test can change the answer between prints. The
    // lambda keeps this, which is why the bench cannot be copied.
    stampanti.setAskPdfPath([this](QWidget *, const QString &nome) {
        richiestePdf << nome;
        return rispostaPdf;
    });
}

BancoStampa::~BancoStampa()
{
    // Screens close themselves into deletion; let them go before their services.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // apertoDa is itself a top-level widget with no parent, so it is skipped. Closing the
        // others queues their deletion, because they carry WA_DeleteOnClose.
        if (w != &apertoDa)
            w->close();
    }
    // Running the deferred deletes here, inside the destructor body, destroys the screens before
    // the members they use (servizi, stampanti, f) are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FrmStampaEsercizio *BancoStampa::apriResoconto(int obiettivo, int livello)
{
    f.scegli(obiettivo, livello);
    // Twenty operations with one wrong answer should give 19 right. If generation stops early,
    // operazioniEseguite comes out below 20 and no screen is opened.
    svolgiEsercitazione(f.sessione, caso, f.clock, 20, 1);
    if (f.sessione.stato.operazioniEseguite != 20 || f.sessione.stato.risposteEsatte != 19)
        return nullptr;
    auto *resoconto = new FrmStampaEsercizio(f.sessione, servizi, &apertoDa);
    // Closing the screen deletes it, which is what the destructor's flush relies on.
    resoconto->setAttribute(Qt::WA_DeleteOnClose);
    resoconto->apri();
    return resoconto;
}

FrmStampaSchede *BancoStampa::apriSchede()
{
    auto *schermata = new FrmStampaSchede(f.sessione, schede, servizi, &apertoDa);
    schermata->setAttribute(Qt::WA_DeleteOnClose);
    schermata->apri();
    return schermata;
}

FrmStampaSchede *BancoStampa::apriSchede(int obiettivo, int livello, bool docenti)
{
    FrmStampaSchede *schermata = apriSchede();
    // Indices are zero-based, so 3 is the fourth objective.
    if (obiettivo >= 3) {
        // Objectives 4 to 6 are the second group, behind "Clicca per cambiare gli obiettivi".
        QLabel *cambia = schermata->findChild<QLabel *>(QStringLiteral("lblCambiaObSchede"));
        if (!cambia)
            return nullptr;
        QTest::mouseClick(cambia, Qt::LeftButton, Qt::NoModifier, cambia->rect().center());
    }
    // The && chain stops at the first button that is missing, hidden or disabled. With docenti
    // false, the teachers' sheet is never requested.
    const bool mostrata = premi(schermata, QStringLiteral("Option1_%1").arg(obiettivo))
        && premi(schermata, QStringLiteral("Option2_%1").arg(livello))
        && clicca(schermata, QStringLiteral("CmdSchedaAlunni"))
        && (!docenti || clicca(schermata, QStringLiteral("CmdSchedaDocenti")));
    return mostrata ? schermata : nullptr;
}

void svolgiEsercitazione(Sessione &sessione, RandomSource &random, ManualClock &clock, int operazioni, int sbagliate)
{
    StatoEsercitazione &stato = sessione.stato;
    QString segnoEsito;
    iniziaEsercitazione(stato);
    // Stops early if no new operation can be counted or generated, leaving operazioniEseguite
    // below operazioni.
    for (int n = 1; n <= operazioni; ++n) {
        if (!contaNuovaOperazione(stato) || !generaOperazione(sessione.config, stato, random, clock))
            return;
        // Each answer comes four seconds after its operation appears.
        clock.advance(4);
        // Picks the sbagliate operations just before the last one. With operazioni 20 and
        // sbagliate 1, the test is n > 18 and n < 20, so only n = 19 is wrong. With sbagliate 0,
        // no n qualifies.
        if (n > operazioni - 1 - sbagliate && n < operazioni) {
            const QString giusta = Trim(stato.rispostaAttesa);
            // Models 7 and above expect a sign: "=" is answered with "<" and anything else with
            // "=". Other models get the right number plus one.
            if (stato.modelloCorrente >= 7)
                stato.rispostaData = giusta == QLatin1String("=") ? QStringLiteral("<") : QStringLiteral("=");
            else
                stato.rispostaData = N(giusta.toInt() + 1);
            verificaRisposta(stato, segnoEsito, clock);
            // The solution is shown two seconds after the wrong answer.
            clock.advance(2);
            mostraSoluzione(stato, clock);
        } else {
            stato.rispostaData = Trim(stato.rispostaAttesa);
            verificaRisposta(stato, segnoEsito, clock);
        }
    }
}

bool premi(QWidget *screen, const QString &name)
{
    // QPointer becomes null if the button is deleted, so the release below is skipped instead of
    // reaching a dead widget.
    QPointer<QPushButton> button = screen->findChild<QPushButton *>(name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    const QPoint centre = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, centre);
    // The press may close the screen that held the button.
    if (button)
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

bool clicca(QWidget *screen, const QString &name)
{
    QPushButton *button = screen->findChild<QPushButton *>(name);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    // A full press-and-release is used, so the button must survive the press.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
}

bool scriviNome(QWidget *report, const QString &nome)
{
    // The name box is only looked for after Option1_1 has been pressed and has shown it.
    if (!premi(report, QStringLiteral("Option1_1")))
        return false;
    QLineEdit *casella = report->findChild<QLineEdit *>(QStringLiteral("txtNome"));
    if (!casella || !casella->isVisible())
        return false;
    QTest::keyClicks(casella, nome);
    return clicca(report, QStringLiteral("cmdAvanti"));
}

QList<PrintedText> paginaResoconto(const Sessione &sessione, const QString &intestazione)
{
    // One line height of bold 12 pt Courier New, as the printer measures it.
    QPrinter misura(QPrinter::HighResolution);
    misura.setOutputFormat(QPrinter::PdfFormat);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(12);
    courier.setBold(true);
    // The font height in printer pixels is converted to twips at 1440 per inch. For example, 300
    // pixels at 1200 dpi gives 360 twips.
    const double riga = QFontMetricsF(courier, &misura).height() * 1440.0 / misura.resolution();

    const StatoEsercitazione &stato = sessione.stato;
    QList<PrintedText> pagina{{intestazione, 1000, 1000, 16}};
    double y = 2000;
    for (int i = 1; i <= stato.operazioniEseguite; ++i) {
        // Each block of ten gets a heading after one empty line height. i / 10 + 1 numbers the
        // blocks: 1 gives 1, 11 gives 2 and 21 gives 3.
        if (i == 1 || i == 11 || i == 21) {
            y += riga;
            pagina.append({QStringLiteral("Esercizio n.%1").arg(i / 10 + 1), 1000, y, 12});
            y += riga;
        }
        // righeOperazioni is read from index 1.
        pagina.append({stato.righeOperazioni[i], 1000, y, 12});
        y += riga;
    }
    // The three time lines always sit at 13000, 13500 and 14000 twips, however many operations
    // were done.
    for (int k = 1; k <= 3; ++k) {
        pagina.append({QStringLiteral("Eser. n.%1: Tempo tot. %2 secondi").arg(k).arg(stato.righeEsercizi[k]), 1000,
                       12500.0 + 500 * k, 12});
    }
    return pagina;
}

QList<PrintedText> paginaScheda(const QString &testoObiettivo, const QStringList &righe, double punti)
{
    QList<PrintedText> pagina{{QStringLiteral("Cognome e nome: "), 1000, 1000, 14}, {testoObiettivo, 1000, 1500, 12}};
    const double blocchi[] = {2000, 6500, 11000};
    for (int n = 1; n <= righe.size(); ++n) {
        const int k = n - 1;
        // The first 30 lines go in the left column at x 1000 and the rest at 6000. Within a
        // column, blocks of ten start at 2000, 6500 and 11000 twips, with 400 twips between lines.
        // Example: n = 45 gives k = 44, x 6000, block (14 / 10) = 1, so y = 6500 + 1600 = 8100.
        pagina.append({righe[k], k < 30 ? 1000.0 : 6000.0, blocchi[(k % 30) / 10] + 400 * (k % 10), punti});
    }
    pagina.append({testoObiettivo, 1000, 15100, 8});
    return pagina;
}

QStringList righeMostrate(QWidget *worksheetScreen)
{
    QStringList righe;
    for (int n = 1; n <= 60; ++n) {
        const QLabel *riga = worksheetScreen->findChild<QLabel *>(QStringLiteral("LblOp_%1").arg(n));
        // Always 60 entries; a missing label contributes an empty string, which callers can test
        // for.
        righe << (riga ? riga->text() : QString());
    }
    return righe;
}

QPointF originePagina(bool pdf)
{
    if (pdf) {
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        // The default layout of a new PDF printer.
        return file.pageLayout().paintRectPoints().topLeft();
    }
    const QPrinter coda(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return coda.pageLayout().paintRectPoints().topLeft();
}

QRectF rettangoloAttestato(QPointF origine, QSize pixel)
{
    // Twips divide by 20 to become points, so the picture starts at (50, 5) points from origine.
    // Pixels at 96 dpi scale by 0.75: 640×480 pixels take 480×360 points.
    return QRectF(origine + QPointF(1000 / 20.0, 100 / 20.0), QSizeF(pixel) * 72.0 / 96.0);
}

QStringList righeAttestato(const FrmAttestato *attestato)
{
    QStringList righe;
    for (const DisegnoAttestato::Riga &r : attestato->righeDisegnate())
        righe << r.testo;
    return righe;
}

QString paginaAttorno(const QImage &pagina, const QRectF &area, const QColor &sfondo)
{
    // Points become 96 dpi pixels by multiplying by 96 / 72, rounded. Right and bottom drop one
    // pixel because QRect's edges are inclusive. Example: a left edge of 50 points gives 66.7,
    // which rounds to pixel 67.
    const QRect zona(
        QPoint(int(std::lround(area.left() * 96 / 72)), int(std::lround(area.top() * 96 / 72))),
        QPoint(int(std::lround(area.right() * 96 / 72)) - 1, int(std::lround(area.bottom() * 96 / 72)) - 1));
    if (!pagina.rect().contains(zona))
        return QStringLiteral("the page is too small for the certificate");
    // Its corners, a few pixels in, show the background: the picture is where it should be.
    for (const QPoint &angolo : {zona.topLeft() + QPoint(2, 2), zona.topRight() + QPoint(-2, 2),
                                 zona.bottomLeft() + QPoint(2, -2), zona.bottomRight() + QPoint(-2, -2)}) {
        const QColor c = pagina.pixelColor(angolo);
        // Each channel may be off by up to 8 from the background.
        if (qAbs(c.red() - sfondo.red()) > 8 || qAbs(c.green() - sfondo.green()) > 8
            || qAbs(c.blue() - sfondo.blue()) > 8)
            return QStringLiteral("the certificate's corner at %1,%2 is %3")
                .arg(angolo.x())
                .arg(angolo.y())
                .arg(c.name());
    }
    // The picture's edge may bleed into the pixels around it.
    const QRect bordo = zona.adjusted(-3, -3, 3, 3);
    for (int y = 0; y < pagina.height(); ++y) {
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            // Every pixel of the page is scanned. Any pixel whose darkest channel is below 200
            // counts as ink, unless it lies within 3 pixels of the certificate. The first such
            // pixel is reported.
            if (!bordo.contains(x, y) && qMin(c.red(), qMin(c.green(), c.blue())) < 200)
                return QStringLiteral("the page is inked at %1,%2, outside the certificate").arg(x).arg(y);
        }
    }
    return QString();
}
