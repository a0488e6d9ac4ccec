// The certificate of merit: the grade, the name, the drawn lines and the print.

#include "results/attestato.h"
#include "results/frmattestato.h"
#include "support/ci.h"
#include "support/fixture.h"
#include "support/praticasvolta.h"
#include "support/serverdiprova.h"
#include "widgets/selectionbutton.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QColor rosso(255, 0, 0);
const QColor nero(0, 0, 0);
const QColor sfondo(192, 255, 255);

// Big enough for every line of the certificate to fit in the picture.
constexpr QSize finestraGrande(1400, 1500);

SelectionButton *pulsante(FrmAttestato &schermata, int i)
{
    return schermata.findChild<SelectionButton *>(QStringLiteral("Option5_%1").arg(i));
}

void mostra(FrmAttestato &schermata, QSize dimensione)
{
    schermata.resize(dimensione);
    schermata.show();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
}

// How many pixels of the colour lie in the band [top, top + height) of the image.
int pixelNellaFascia(const QImage &immagine, double top, double height, const QColor &colore)
{
    int trovati = 0;
    const int da = qMax(0, int(top));
    const int a = qMin(immagine.height(), int(top + height));
    for (int y = da; y < a; ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            if (immagine.pixelColor(x, y) == colore)
                ++trovati;
        }
    }
    return trovati;
}

// The rectangle of the pixels of the colour, or of every other colour with
// diverso, or an empty one.
QRect inchiostroDi(const QImage &immagine, const QColor &colore, bool diverso = false)
{
    QRect trovato;
    for (int y = 0; y < immagine.height(); ++y) {
        for (int x = 0; x < immagine.width(); ++x) {
            if ((immagine.pixelColor(x, y) == colore) != diverso)
                trovato |= QRect(x, y, 1, 1);
        }
    }
    return trovato;
}

// What is wrong with the certificate the screen shows now: the drawn image
// must be the picture's size and be what the picture shows, every line and
// the date inside it, the date's ink in its place.
QString difettiSulloSchermo(FrmAttestato &schermata)
{
    QWidget *picture = schermata.findChild<QWidget *>(QStringLiteral("Picture1"));
    const QImage immagine = schermata.immagineAttestato();
    if (immagine.size() != picture->size())
        return QStringLiteral("drawn %1x%2 for a picture %3x%4")
            .arg(immagine.width())
            .arg(immagine.height())
            .arg(picture->width())
            .arg(picture->height());
    const QImage mostrata = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (mostrata != immagine.convertToFormat(QImage::Format_RGB32))
        return QStringLiteral("the picture does not show the drawn image");
    const QList<DisegnoAttestato::Riga> righe = schermata.righeDisegnate();
    if (righe.isEmpty() || !righe.last().testo.startsWith(QStringLiteral("Data  ")))
        return QStringLiteral("no date line");
    for (const DisegnoAttestato::Riga &riga : righe) {
        if (!riga.visibile || riga.alto + riga.altezza > picture->height() || riga.sinistra < 0
            || riga.sinistra + riga.larghezza > picture->width())
            return QStringLiteral("line \"%1\" at %2,%3 outside the picture")
                .arg(riga.testo)
                .arg(riga.sinistra)
                .arg(riga.alto);
    }
    const DisegnoAttestato::Riga &data = righe.last();
    // Nothing else is drawn in the date's band: whatever is not background is its ink.
    const QRect inchiostro =
        inchiostroDi(mostrata.copy(0, int(data.alto), mostrata.width(), int(data.altezza) + 1), sfondo, true);
    if (inchiostro.isEmpty() || inchiostro.bottom() + int(data.alto) >= picture->height() - 1)
        return QStringLiteral(
                   "the date is not shown whole: ink %1,%2 %3x%4 in the band from %5, %6 high, picture %7 high")
            .arg(inchiostro.x())
            .arg(inchiostro.y())
            .arg(inchiostro.width())
            .arg(inchiostro.height())
            .arg(data.alto)
            .arg(data.altezza)
            .arg(picture->height());
    return QString();
}
} // namespace

class TestAttestato : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void giudizio_data();
    void giudizio();
    void formattaNome_data();
    void formattaNome();
    void righeDisegnate();
    void attestatoInteroInUnaFinestraPiccola();
    void disegnatoPerLaFinestra();
    void ridisegnatoQuandoCambiaLaFinestra();
    void rigaTroppoLargaRimpicciolita();
    void nessunaStampaAllApertura();
    void stampaAMilleCento();
    void stampatoPerIlFoglio_data();
    void stampatoPerIlFoglio();
    void stampaNelFoglio_data();
    void stampaNelFoglio();
    void stampaDaUnoSchermoGrande();
    void stampaRichiedeDieciOperazioni();
    void nonClassificatoNonStampabile();
    void tornaEFineSessione();
    void secondaAperturaUguale();
};

// Under a display server of its own the test runs only where the server does.
void TestAttestato::initTestCase()
{
    const QString motivo = ServerDiProva::corrente()->mancante();
    if (!motivo.isEmpty()) {
        if (runningInCi())
            QFAIL(qPrintable(QStringLiteral("the display server must run in CI: ") + motivo));
        QSKIP(qPrintable(motivo));
    }
}

void TestAttestato::giudizio_data()
{
    QTest::addColumn<int>("operazioni");
    QTest::addColumn<int>("esatte");
    QTest::addColumn<int>("voto");
    QTest::addColumn<QString>("giudizio");
    QTest::newRow("10 su 10") << 10 << 10 << 10 << "OTTIMO";
    QTest::newRow("9 su 10") << 10 << 9 << 9 << "OTTIMO";
    QTest::newRow("8 su 10") << 10 << 8 << 8 << "DISTINTO";
    QTest::newRow("7 su 10") << 10 << 7 << 7 << "BUONO";
    QTest::newRow("6 su 10") << 10 << 6 << 6 << "SUFFICIENTE";
    QTest::newRow("5 su 10") << 10 << 5 << 5 << "SUFFICIENTE (!)";
    QTest::newRow("4 su 10") << 10 << 4 << 4 << "Non classificato";
    QTest::newRow("19 su 20") << 20 << 19 << 9 << "OTTIMO";
    QTest::newRow("27 su 30") << 30 << 27 << 9 << "OTTIMO";
    QTest::newRow("26 su 30") << 30 << 26 << 8 << "DISTINTO";
    QTest::newRow("15 su 30") << 30 << 15 << 5 << "SUFFICIENTE (!)";
    QTest::newRow("14 su 30") << 30 << 14 << 4 << "Non classificato";
    QTest::newRow("nessuna") << 0 << 0 << 0 << "Non classificato";
    QTest::newRow("oltre 10") << 10 << 12 << 12 << "Non classificato";
}

// Graded as the screen is created, with the print button following the grade.
void TestAttestato::giudizio()
{
    QFETCH(int, operazioni);
    QFETCH(int, esatte);
    QFETCH(int, voto);
    QFETCH(QString, giudizio);
    Fixture f;
    svolgiPratica(f.sessione, operazioni, esatte);
    FrmAttestato schermata(f.sessione, f.services);
    QCOMPARE(schermata.voto(), voto);
    QCOMPARE(f.sessione.giudizio, giudizio);
    const bool stampabile = giudizio != QStringLiteral("Non classificato");
    QCOMPARE(pulsante(schermata, 0)->isEnabled(), stampabile);
    QCOMPARE(pulsante(schermata, 0)->text(),
             stampabile ? QStringLiteral("STAMPA L'ATTESTATO") : QStringLiteral("ATTESTATO NON STAMPABILE"));
}

void TestAttestato::formattaNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("misto") << "mARIO rossi"
                           << "Mario rossi";
    QTest::newRow("una lettera") << "a"
                                 << "A";
    QTest::newRow("maiuscole") << "LUCA"
                               << "Luca";
    QTest::newRow("vuoto") << ""
                           << "";
    QTest::newRow("accento") << QStringLiteral("éLISA") << QStringLiteral("Élisa");
    QTest::newRow("spazio davanti") << " anna"
                                    << " anna";
}

void TestAttestato::formattaNome()
{
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    ::formattaNome(nome);
    QCOMPARE(nome, atteso);
    ::formattaNome(nome);
    QCOMPARE(nome, atteso);
}

// Every line with its text, size, weight and colour, centred, one under the
// other; empty lines take the height of the font in force.
void TestAttestato::righeDisegnate()
{
    Fixture f;
    f.scegli(2, 3);
    svolgiPratica(f.sessione, 20, 19);
    f.sessione.nomeAlunno = QStringLiteral("mARIO rossi");
    f.clock.setDateText(QStringLiteral("03/05/26"), QStringLiteral("11:15"));
    FrmAttestato schermata(f.sessione, f.services);
    QVERIFY(schermata.immagineAttestato().isNull());
    mostra(schermata, finestraGrande);

    QCOMPARE(schermata.windowTitle(), QStringLiteral("Form1"));
    QWidget *picture = schermata.findChild<QWidget *>(QStringLiteral("Picture1"));
    QVERIFY(picture);
    const QImage immagine = schermata.immagineAttestato();
    QCOMPARE(immagine.size(), picture->size());
    QCOMPARE(f.sessione.nomeAlunno, QStringLiteral("Mario rossi"));

    struct Attesa
    {
        QString testo;
        double punti;
        bool grassetto;
        QColor colore;
    };
    const QList<Attesa> attese{
        {QStringLiteral("ATTESTATO DI MERITO"), 20, true, rosso},
        {QStringLiteral("rilasciato a"), 12, false, nero},
        {QStringLiteral("Mario rossi"), 20, true, rosso},
        {QStringLiteral("per aver eseguito"), 12, false, nero},
        {f.sessione.config.testoObiettivo, 12, true, nero},
        {f.sessione.config.testoLivello, 12, true, nero},
        {QStringLiteral("con la valutazione di"), 12, false, nero},
        {QStringLiteral("OTTIMO"), 14, true, rosso},
        {QStringLiteral("con 19 risposte esatte su 20 richieste"), 12, false, nero},
        {QStringLiteral("Data  03/05/26"), 12, false, nero},
    };
    QVERIFY(!f.sessione.config.testoObiettivo.isEmpty());
    QVERIFY(!f.sessione.config.testoLivello.isEmpty());

    const QList<DisegnoAttestato::Riga> righe = schermata.righeDisegnate();
    QCOMPARE(righe.size(), attese.size());
    for (int i = 0; i < righe.size(); ++i) {
        const DisegnoAttestato::Riga &riga = righe.at(i);
        const Attesa &attesa = attese.at(i);
        QCOMPARE(riga.testo, attesa.testo);
        QCOMPARE(riga.punti, attesa.punti);
        QCOMPARE(riga.grassetto, attesa.grassetto);
        QCOMPARE(riga.colore, attesa.colore);
        QVERIFY(riga.visibile);
        QVERIFY(qAbs(riga.sinistra + riga.larghezza / 2 - immagine.width() / 2.0) < 0.01);
        // Drawn in its colour inside its own band, and only there.
        QVERIFY2(pixelNellaFascia(immagine, riga.alto, riga.altezza, attesa.colore) > 0, qPrintable(riga.testo));
    }
    QVERIFY(righe.at(0).alto > 0);

    // Line 6 is followed by two empty 20 pt lines; line 19 by one of 14 pt;
    // line 21 by two of 12 pt.
    const auto dopo = [&](int i, double righeVuote) {
        return righe.at(i).alto + righe.at(i).altezza * (1 + righeVuote);
    };
    QVERIFY(qAbs(righe.at(1).alto - dopo(0, 0)) < 0.01);
    QVERIFY(qAbs(righe.at(2).alto - dopo(1, 0)) < 0.01);
    QVERIFY(qAbs(righe.at(3).alto - dopo(2, 2)) < 0.01);
    QVERIFY(qAbs(righe.at(4).alto - dopo(3, 3)) < 0.5);
    QVERIFY(qAbs(righe.at(5).alto - dopo(4, 1)) < 0.01);
    QVERIFY(qAbs(righe.at(6).alto - dopo(5, 1)) < 0.01);
    QVERIFY(qAbs(righe.at(7).alto - dopo(6, 1)) < 0.01);
    QVERIFY(qAbs(righe.at(8).alto - dopo(7, 1)) < 0.01);
    QVERIFY(qAbs(righe.at(9).alto - dopo(8, 2)) < 0.01);

    // Nothing between the title and the three empty lines above it, and no
    // red below the grade.
    QCOMPARE(pixelNellaFascia(immagine, 0, righe.at(0).alto, rosso), 0);
    QCOMPARE(pixelNellaFascia(immagine, righe.at(8).alto, immagine.height(), rosso), 0);
    QCOMPARE(immagine.pixelColor(0, immagine.height() - 1), sfondo);
}

// At the design size the picture is too short for the certificate at its
// designed sizes: it is drawn smaller, every size in the same proportion, so
// that the grade and the date are still there, inside the picture.
void TestAttestato::attestatoInteroInUnaFinestraPiccola()
{
    Fixture f;
    f.scegli(1, 1);
    svolgiPratica(f.sessione, 10, 10);
    f.clock.setDateText(QStringLiteral("03/05/26"), QStringLiteral("11:15"));
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, QSize(796, 588));
    const QImage immagine = schermata.immagineAttestato();
    const QList<DisegnoAttestato::Riga> righe = schermata.righeDisegnate();
    QCOMPARE(righe.size(), 10);
    for (const DisegnoAttestato::Riga &riga : righe)
        QVERIFY2(riga.visibile && riga.alto + riga.altezza <= immagine.height(), qPrintable(riga.testo));
    const DisegnoAttestato::Riga &data = righe.last();
    QCOMPARE(data.testo, QStringLiteral("Data  03/05/26"));
    QVERIFY(pixelNellaFascia(immagine, righe.at(7).alto, righe.at(7).altezza, rosso) > 0); // the grade
    QVERIFY(pixelNellaFascia(immagine, data.alto, data.altezza, nero) > 0);

    // Title 20 pt, text 12 pt, grade 14 pt as designed, all by the same factor.
    const double scala = righe.at(0).punti / 20.0;
    QVERIFY2(scala < 1 && scala > 0.5, qPrintable(QString::number(scala)));
    QCOMPARE(righe.at(1).punti, 12 * scala);
    QCOMPARE(righe.at(7).punti, 14 * scala);
}

// A line wider than the picture is drawn smaller, whole and centred, on its own
// line; the lines below it keep their places.
// Opened maximized, the window gets its size from the window manager or the
// compositor after it shows: the certificate is drawn for the picture of that
// size, shown whole, and drawn again for the design size when restored.
void TestAttestato::disegnatoPerLaFinestra()
{
    Fixture f;
    f.scegli(2, 3);
    svolgiPratica(f.sessione, 20, 19);
    f.clock.setDateText(QStringLiteral("03/05/26"), QStringLiteral("11:15"));
    FrmAttestato schermata(f.sessione, f.services);
    QWidget *picture = schermata.findChild<QWidget *>(QStringLiteral("Picture1"));
    schermata.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
    // 3750 x 5205 twips at the design size.
    const QSize progetto(250, 347);
    QTRY_VERIFY2_WITH_TIMEOUT(schermata.isMaximized() && picture->size() != progetto,
                              qPrintable(QStringLiteral("picture %1x%2").arg(picture->width()).arg(picture->height())),
                              10000);
    // The server may still move the frame a little: the size it settles at.
    QTest::qWait(300);
    QTRY_VERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
    const double titoloMassimizzata = schermata.righeDisegnate().at(0).punti;

    schermata.showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!schermata.isMaximized(), 10000);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // The compositor gives the window back its own size, the design size.
        QTRY_COMPARE_WITH_TIMEOUT(picture->size(), progetto, 10000);
        QTRY_VERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
        QVERIFY(schermata.righeDisegnate().at(0).punti < titoloMassimizzata);
    } else {
        // On X11 the window was given the screen before it was maximized.
        QTest::qWait(300);
        QTRY_VERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
    }
}

// A window made smaller and larger again by hand: drawn anew each time,
// smaller type where the picture is short, the designed sizes where it is not.
void TestAttestato::ridisegnatoQuandoCambiaLaFinestra()
{
    Fixture f;
    svolgiPratica(f.sessione, 10, 10);
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, finestraGrande);
    QVERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
    QCOMPARE(schermata.righeDisegnate().at(0).punti, 20.0);

    schermata.resize(600, 440);
    QTRY_VERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
    QVERIFY(schermata.righeDisegnate().at(0).punti < 20);

    schermata.resize(finestraGrande);
    QTRY_VERIFY2(difettiSulloSchermo(schermata).isEmpty(), qPrintable(difettiSulloSchermo(schermata)));
    QCOMPARE(schermata.righeDisegnate().at(0).punti, 20.0);
}

void TestAttestato::rigaTroppoLargaRimpicciolita()
{
    const QColor sfondo(192, 255, 255);
    DisegnoAttestato disegno(QSize(250, 200), sfondo, QFont(QStringLiteral("arial"), 8));
    const QString lunga = QStringLiteral("CALCOLO CASUALE DEL RISULTATO O DEL TERMINE");
    disegno.scriviRigaCentrata(lunga, 12, Qt::black, true);
    disegno.scriviRigaCentrata(QStringLiteral("BUONO"), 12, Qt::black, true);
    const auto &righe = disegno.righe();
    QCOMPARE(righe.size(), 2);
    QVERIFY(righe[0].punti < 12);
    QVERIFY(righe[0].sinistra >= 0);
    QVERIFY(righe[0].sinistra + righe[0].larghezza <= 250);
    QCOMPARE(righe[1].punti, 12.0);
    QCOMPARE(righe[1].alto, righe[0].altezza);
    // Nothing is inked in the outermost columns: the text is not cut at the edges.
    const QImage immagine = disegno.immagine();
    for (int y = 0; y < int(righe[0].altezza); ++y) {
        QCOMPARE(immagine.pixelColor(0, y), sfondo);
        QCOMPARE(immagine.pixelColor(immagine.width() - 1, y), sfondo);
    }
}

void TestAttestato::nessunaStampaAllApertura()
{
    Fixture f;
    svolgiPratica(f.sessione, 20, 18);
    FrmAttestato schermata(f.sessione, f.services);
    schermata.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&schermata));
    QVERIFY(!schermata.immagineAttestato().isNull());
    QCOMPARE(f.printers.jobs(), 0);
    QVERIFY(!f.printer().hasPageInProgress());
    QVERIFY(f.printer().pages().isEmpty());
}

// One page holding the certificate, drawn for the paper, at (1000, 100) twips
// and the picture's size at 96 pixels to the inch.
void TestAttestato::stampaAMilleCento()
{
    Fixture f;
    svolgiPratica(f.sessione, 10, 10);
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, finestraGrande);
    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);

    QVERIFY(f.messages.texts.isEmpty());
    QCOMPARE(f.printers.jobs(), 1);
    QCOMPARE(f.printers.lastPdfName(), QStringLiteral("Attestato.pdf"));
    QCOMPARE(f.printer().pages().size(), 1);
    const RecordingPrinter::Page &pagina = f.printer().pages().first();
    QVERIFY(pagina.texts.isEmpty());
    QCOMPARE(pagina.pictures.size(), 1);
    const RecordingPrinter::Picture &stampata = pagina.pictures.first();
    const QSize pixel = schermata.findChild<QWidget *>(QStringLiteral("Picture1"))->size();
    QCOMPARE(stampata.x, 1000.0);
    QCOMPARE(stampata.y, 100.0);
    QCOMPARE(stampata.width, 15.0 * pixel.width());
    QCOMPARE(stampata.height, 15.0 * pixel.height());
    QVERIFY(pixelNellaFascia(stampata.image, 0, stampata.image.height(), rosso) > 0);

    // A failing printer is reported; the screen stays and can print again.
    f.printer().setFailing(true);
    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);
    QCOMPARE(f.messages.texts.size(), 1);
    QVERIFY(f.messages.texts.first().startsWith(QStringLiteral("La stampa non è riuscita")));
    QVERIFY(schermata.isVisible());
    QVERIFY(pulsante(schermata, 0)->isEnabled());
}

void TestAttestato::stampatoPerIlFoglio_data()
{
    QTest::addColumn<QSize>("pixel");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("progetto"); // the designed sizes fit the picture
    QTest::newRow("tall picture, 300 dpi") << QSize(450, 700) << 300 << true;
    QTest::newRow("tall picture, 600 dpi") << QSize(450, 700) << 600 << true;
    QTest::newRow("picture of a maximized window on 1280 x 800") << QSize(400, 453) << 300 << false;
    QTest::newRow("picture at its design size") << QSize(250, 347) << 300 << false;
}

// The printed certificate is drawn for the paper at the printer's resolution,
// not a screen image made larger: the title's capitals are as tall as a 20 pt
// capital on that printer where the picture holds the designed sizes, and
// every line, the date included, lies inside the picture.
void TestAttestato::stampatoPerIlFoglio()
{
    QFETCH(QSize, pixel);
    QFETCH(int, dpi);
    QFETCH(bool, progetto);
    Fixture f;
    svolgiPratica(f.sessione, 20, 19);
    f.sessione.nomeAlunno = QStringLiteral("giulia");
    RecordingPrinter printer;
    printer.setDrawingDpi(dpi);
    stampaAttestato(printer, pixel, sfondo, QFont(QStringLiteral("MS Sans Serif"), 8), f.sessione,
                    QStringLiteral("03/05/26"));
    QVERIFY(printer.endDoc());
    QCOMPARE(printer.pages().first().pictures.size(), 1);
    const QImage stampata = printer.pages().first().pictures.first().image;
    QVERIFY(qAbs(stampata.width() - pixel.width() * dpi / 96.0) <= 1);
    QVERIFY(qAbs(stampata.height() - pixel.height() * dpi / 96.0) <= 1);

    // Red: the title, the name and the grade; the title is the topmost.
    const QRect tutto = inchiostroDi(stampata, rosso);
    QVERIFY(!tutto.isEmpty());
    int fine = tutto.top();
    while (fine < stampata.height() && pixelNellaFascia(stampata, fine, 1, rosso) > 0)
        ++fine;
    QImage campione(1, 1, QImage::Format_RGB32);
    campione.setDotsPerMeterX(qRound(dpi / 0.0254));
    campione.setDotsPerMeterY(qRound(dpi / 0.0254));
    QFont titolo(QStringLiteral("arial"));
    titolo.setPointSizeF(20);
    titolo.setBold(true);
    const double maiuscola = QFontMetricsF(titolo, &campione).tightBoundingRect(QStringLiteral("ATTESTATO")).height();
    const int alta = fine - tutto.top();
    if (progetto)
        QVERIFY2(qAbs(alta - maiuscola) <= 2 + dpi / 300,
                 qPrintable(QStringLiteral("capitals %1 pixels high, 20 pt ones %2").arg(alta).arg(maiuscola)));
    else
        QVERIFY2(alta < maiuscola - 2 && alta > maiuscola / 2, qPrintable(QString::number(alta)));

    // The date: ink clear of the bottom edge, in the lowest part where the
    // certificate had to shrink to the picture.
    const QRect nere = inchiostroDi(stampata, sfondo, true);
    QVERIFY(nere.bottom() < stampata.height() - 1);
    if (!progetto)
        QVERIFY2(nere.bottom() > stampata.height() * 0.9, qPrintable(QString::number(nere.bottom())));
    QVERIFY(nere.left() > 0 && nere.right() < stampata.width() - 1);
    QCOMPARE(stampata.pixelColor(stampata.width() - 1, stampata.height() - 1), sfondo);
}

void TestAttestato::stampaNelFoglio_data()
{
    QTest::addColumn<QSize>("pixel");
    QTest::addColumn<QSizeF>("stampabile"); // twips; 0 when the printer does not say
    QTest::addColumn<QSizeF>("stampata");   // twips
    // A4 less a margin: 11000 x 16000 twips; the corner at (1000, 100) leaves 10000 x 15900.
    QTest::newRow("fits at its own size") << QSize(400, 500) << QSizeF(11000, 16000) << QSizeF(6000, 7500);
    QTest::newRow("just fits") << QSize(666, 1060) << QSizeF(11000, 16000) << QSizeF(9990, 15900);
    QTest::newRow("drawn on a 3840 pixel screen")
        << QSize(1206, 1275) << QSizeF(11000, 16000) << QSizeF(10000, 10572.1);
    QTest::newRow("taller than the page") << QSize(400, 1400) << QSizeF(11000, 16000) << QSizeF(4542.9, 15900);
    QTest::newRow("printer without a size") << QSize(1206, 1275) << QSizeF(0, 0) << QSizeF(18090, 19125);
}

// The picture's size at 96 pixels to the inch where it fits the paper, else
// as large as fits, its proportions kept; always from the same corner.
void TestAttestato::stampaNelFoglio()
{
    QFETCH(QSize, pixel);
    QFETCH(QSizeF, stampabile);
    QFETCH(QSizeF, stampata);
    Fixture f;
    svolgiPratica(f.sessione, 10, 10);
    RecordingPrinter printer;
    printer.setDrawingDpi(96);
    printer.setPrintableWidth(stampabile.width());
    printer.setPrintableHeight(stampabile.height());
    stampaAttestato(printer, pixel, sfondo, QFont(), f.sessione, QStringLiteral("03/05/26"));
    QVERIFY(printer.endDoc());
    QCOMPARE(printer.pages().size(), 1);
    QCOMPARE(printer.pages().first().pictures.size(), 1);
    const RecordingPrinter::Picture &immagine = printer.pages().first().pictures.first();
    QCOMPARE(immagine.x, 1000.0);
    QCOMPARE(immagine.y, 100.0);
    QVERIFY2(qAbs(immagine.width - stampata.width()) < 0.1, qPrintable(QString::number(immagine.width)));
    QVERIFY2(qAbs(immagine.height - stampata.height()) < 0.1, qPrintable(QString::number(immagine.height)));
}

// The certificate of a 4K board at 100 %: its picture is some 1200 pixels
// wide, more than the paper holds at 96 to the inch, and is printed whole.
void TestAttestato::stampaDaUnoSchermoGrande()
{
    Fixture f;
    svolgiPratica(f.sessione, 20, 20);
    f.printer().setPrintableWidth(10772); // A4 less 1 cm all round
    f.printer().setPrintableHeight(15704);
    f.printer().setDrawingDpi(96);
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, QSize(3840, 2160));
    const QSize pixel = schermata.immagineAttestato().size();
    QVERIFY(pixel.width() * 15 + 1000 > 10772);
    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);

    QCOMPARE(f.printer().pages().size(), 1);
    const RecordingPrinter::Picture &immagine = f.printer().pages().first().pictures.first();
    QVERIFY(immagine.x + immagine.width <= 10772 + 0.01);
    QVERIFY(immagine.y + immagine.height <= 15704 + 0.01);
    QVERIFY(qAbs(immagine.width / immagine.height - double(pixel.width()) / pixel.height()) < 1e-9);
    QVERIFY(immagine.width >= 10772 - 1000 - 0.01 || immagine.y + immagine.height >= 15704 - 0.01);
    // Drawn for that rectangle: the date is inside it.
    const QRect nere = inchiostroDi(immagine.image, sfondo, true);
    QVERIFY(!nere.isEmpty() && nere.bottom() < immagine.image.height() - 1);
}

// A grade of at least 5 on fewer than ten operations: the button is offered,
// refuses with the message and is then disabled.
void TestAttestato::stampaRichiedeDieciOperazioni()
{
    Fixture f;
    svolgiPratica(f.sessione, 6, 6);
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, finestraGrande);
    QVERIFY(pulsante(schermata, 0)->isEnabled());
    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);
    QCOMPARE(f.messages.texts, QStringList{QStringLiteral("Esegui almeno 10 operazioni. ")});
    QVERIFY(!pulsante(schermata, 0)->isEnabled());
    QCOMPARE(f.printers.jobs(), 0);

    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);
    QCOMPARE(f.messages.texts.size(), 1);
}

// No operation: still drawn, with both counts 0; the button cannot be pressed.
void TestAttestato::nonClassificatoNonStampabile()
{
    Fixture f;
    FrmAttestato schermata(f.sessione, f.services);
    mostra(schermata, finestraGrande);
    QCOMPARE(f.sessione.giudizio, QStringLiteral("Non classificato"));
    QStringList testi;
    for (const auto &riga : schermata.righeDisegnate())
        testi << riga.testo;
    QVERIFY(testi.contains(QStringLiteral("con 0 risposte esatte su 0 richieste")));
    QVERIFY(testi.contains(QStringLiteral("Non classificato")));
    QVERIFY(testi.contains(QString())); // the empty name keeps its line

    QTest::mousePress(pulsante(schermata, 0), Qt::LeftButton);
    QVERIFY(f.messages.texts.isEmpty());
    QCOMPARE(f.printers.jobs(), 0);
}

void TestAttestato::tornaEFineSessione()
{
    Fixture f;
    svolgiPratica(f.sessione, 20, 12);
    QPointer<FrmAttestato> schermata = new FrmAttestato(f.sessione, f.services);
    schermata->apri();
    QSignalSpy fine(schermata.data(), &FrmAttestato::fineSessioneRichiesta);

    QTest::mousePress(pulsante(*schermata, 2), Qt::LeftButton);
    QCOMPARE(fine.count(), 1);

    QTest::mousePress(pulsante(*schermata, 1), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(schermata.isNull());
    QCOMPARE(fine.count(), 1);
}

// Opening it again on the same practice gives the same grade and leaves the
// already tidied name as it is.
void TestAttestato::secondaAperturaUguale()
{
    Fixture f;
    svolgiPratica(f.sessione, 30, 26);
    f.sessione.nomeAlunno = QStringLiteral("GIULIA");
    for (int volta = 0; volta < 2; ++volta) {
        FrmAttestato schermata(f.sessione, f.services);
        mostra(schermata, finestraGrande);
        QCOMPARE(schermata.voto(), 8);
        QCOMPARE(f.sessione.giudizio, QStringLiteral("DISTINTO"));
        QCOMPARE(f.sessione.nomeAlunno, QStringLiteral("Giulia"));
        QCOMPARE(schermata.righeDisegnate().at(2).testo, QStringLiteral("Giulia"));
    }
}

int main(int argc, char *argv[])
{
    return eseguiTest<TestAttestato>(argc, argv);
}
#include "platform/testdoubles/recordingprinter.h"
#include "test_attestato.moc"
