#pragma once

// What the print tests do on the real screens, and the pages those screens
// must print, written from the page layouts rather than from the printing code.

#include "paginapdf.h"

#include "platform/qtprinter.h"
#include "platform/testdoubles/manualclock.h"
#include "support/fixture.h"
#include "worksheets/schede.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class FrmAttestato;
class FrmStampaEsercizio;
class FrmStampaSchede;
class ManualClock;
class RandomSource;
struct Sessione;

// What each print test starts from: a fresh session, a random source from
// seed, the system's printers with the save dialog replaced, and the window
// the screens are opened from. Going away it closes the screens still open
// and lets them be deleted before the services they hold.
struct BancoStampa
{
    explicit BancoStampa(quint32 seme);
    ~BancoStampa();
    BancoStampa(const BancoStampa &) = delete;
    BancoStampa &operator=(const BancoStampa &) = delete;

    // A report screen over a finished practice on objective and level, 19
    // right answers out of 20; nullptr when the practice did not come out so.
    FrmStampaEsercizio *apriResoconto(int obiettivo, int livello);
    // The worksheet screen as it opens, and with a sheet shown for objective
    // and level (the teachers' one too with docenti); nullptr when it is not.
    FrmStampaSchede *apriSchede();
    FrmStampaSchede *apriSchede(int obiettivo, int livello, bool docenti);

    Fixture f;
    SystemRandom caso;
    QStringList richiestePdf; // names the save dialog was asked with
    QString rispostaPdf;      // the path it answers, empty to cancel
    SystemPrinterProvider stampanti;
    Services servizi{f.clock, caso, stampanti, f.messages};
    StatoSchede schede;
    QWidget apertoDa;
};

// A practice of `operazioni` operations on objective and level as the main
// screen sets them, every one answered right after four seconds except the
// `sbagliate` last but one, answered wrong and then shown the solution.
void svolgiEsercitazione(Sessione &sessione, RandomSource &random, ManualClock &clock, int operazioni, int sbagliate);

// Presses a selection button or clicks a push button of screen, found by its
// designer name; false when the screen has no such enabled, visible button.
bool premi(QWidget *screen, const QString &name);
bool clicca(QWidget *screen, const QString &name);
// Types the pupil's name in the report's name panel and confirms it.
bool scriviNome(QWidget *report, const QString &nome);

// The report page: the header with name and date, "Esercizio n.1" and n.2 over
// their lines one line height apart from 2000 twips, the three exercise times.
QList<PrintedText> paginaResoconto(const Sessione &sessione, const QString &intestazione);

// A worksheet page: heading, 60 lines in two columns of three blocks, footer.
QList<PrintedText> paginaScheda(const QString &testoObiettivo, const QStringList &righe, double punti);
// The 60 lines the worksheet screen shows, LblOp 1 to 60.
QStringList righeMostrate(QWidget *worksheetScreen);

// The top-left corner of the printable area, in points, of the default printer
// or, with pdf set, of a PDF file.
QPointF originePagina(bool pdf);

// Where the certificate lies on a page: the rectangle (points from the page's
// top-left corner) that a picture of pixel pixels printed at (1000, 100) twips
// at 96 to the inch takes, from the printable area's corner origine.
QRectF rettangoloAttestato(QPointF origine, QSize pixel);
// The certificate's words read from its screen: every line drawn.
QStringList righeAttestato(const FrmAttestato *attestato);

// The page drawn at 96 dpi around a certificate printed in area (points): what
// is wrong with it, or an empty string. The certificate's background fills
// area, and the page outside it and the few pixels around it is blank.
QString paginaAttorno(const QImage &pagina, const QRectF &area, const QColor &sfondo);
