// Every screen of the program on one display, which CMake hands the offscreen
// platform (one run per display size and scale), and under a weston and an
// Xvfb with a window manager of the test's own, where the windows get their
// size after they show: each caption and number is painted inside its control
// and inside every frame around it, with every text the control can show,
// judged on the pixels the control paints; the practice's stacked panels lie
// exactly on each other; the 72 pt numbers are painted at their size.

#include "model/configurazione.h"
#include "model/flusso.h"
#include "model/generazione.h"
#include "model/valutazione.h"
#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "results/frmvalutazione.h"
#include "shell/frmautore.h"
#include "shell/frmesempi.h"
#include "shell/frminizio.h"
#include "shell/frmnonfunziona.h"
#include "shell/modale.h"
#include "support/ci.h"
#include "support/fixture.h"
#include "support/praticasvolta.h"
#include "support/serverdiprova.h"
#include "widgets/fittingtext.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"
#include "worksheets/schede.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The names the program is installed under, each its own trainer.
const QStringList nomiProgramma{
    QStringLiteral("MOLTIPLICAZIONI"),       QStringLiteral("ADDIZIONI"),
    QStringLiteral("SOTTRAZIONI"),           QStringLiteral("DIVISIONI"),
    QStringLiteral("ADDIZIONI-SOTTRAZIONI"), QStringLiteral("MOLTIPLICAZIONI-DIVISIONI"),
    QStringLiteral("QUATTRO-OPERAZIONI"),
};

// Where a control keeps its text: the rectangle the style leaves for it inside
// the control's frame and margins.
std::optional<QRect> areaDelTesto(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        const int m = label->margin();
        return label->contentsRect().adjusted(m, m, -m, -m);
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opzione;
        opzione.initFrom(button);
        opzione.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, button);
    }
    if (auto *campo = qobject_cast<QLineEdit *>(w)) {
        if (campo->text().isEmpty())
            return std::nullopt;
        QStyleOptionFrame opzione;
        opzione.initFrom(campo);
        opzione.lineWidth =
            campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, campo) : 0;
        return campo->style()->subElementRect(QStyle::SE_LineEditContents, &opzione, campo);
    }
    if (auto *cornice = qobject_cast<QGroupBox *>(w)) {
        if (cornice->title().isEmpty())
            return std::nullopt;
        // The title is drawn from the left of the frame across its width.
        QStyleOptionGroupBox opzione;
        opzione.initFrom(cornice);
        opzione.text = cornice->title();
        opzione.lineWidth = 1;
        opzione.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opzione.textAlignment = cornice->alignment();
        const QRect titolo =
            cornice->style()->subControlRect(QStyle::CC_GroupBox, &opzione, QStyle::SC_GroupBoxLabel, cornice);
        return QRect(titolo.left(), titolo.top(), cornice->width() - titolo.left(), titolo.height());
    }
    return std::nullopt;
}

QString testoDelControllo(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *campo = qobject_cast<QLineEdit *>(w))
        return campo->text();
    if (auto *cornice = qobject_cast<QGroupBox *>(w))
        return cornice->title();
    return QString();
}

void cambiaTesto(QWidget *w, const QString &testo)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(testo);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(testo);
    else if (auto *campo = qobject_cast<QLineEdit *>(w))
        campo->setText(testo);
    else if (auto *cornice = qobject_cast<QGroupBox *>(w))
        cornice->setTitle(testo);
}

QString descrivi(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// The part of w that shows: inside the window and every frame between them,
// in w's coordinates.
QRect visibile(QWidget *w)
{
    QWidget *finestra = w->window();
    QRect parte = w->rect();
    for (QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        parte &= QRect(w->mapFrom(p, QPoint()), p->size());
    return parte & QRect(w->mapFrom(finestra, QPoint()), finestra->size());
}

// w painted by itself, without its children, at the display's pixel ratio.
QImage dipinto(QWidget *w)
{
    const double rapporto = w->devicePixelRatioF();
    QImage immagine(w->size() * rapporto, QImage::Format_RGB32);
    immagine.setDevicePixelRatio(rapporto);
    immagine.fill(Qt::magenta);
    w->render(&immagine, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return immagine;
}

// The pixels of w's text, in w's device pixels: what changes when the text
// goes. A group box's frame moves with its title, so there the title is told
// apart by its colour instead.
QRect inchiostroDipinto(QWidget *w)
{
    const QImage con = dipinto(w);
    QImage senza;
    if (qobject_cast<QGroupBox *>(w)) {
        const QPalette prima = w->palette();
        QPalette altra = prima;
        for (const auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                const QColor c = prima.color(gruppo, ruolo);
                altra.setColor(gruppo, ruolo, QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
            }
        }
        w->setPalette(altra);
        senza = dipinto(w);
        w->setPalette(prima);
    } else {
        const QString testo = testoDelControllo(w);
        cambiaTesto(w, QString());
        senza = dipinto(w);
        cambiaTesto(w, testo);
    }
    QRect trovato;
    for (int y = 0; y < con.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(con.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(senza.constScanLine(y));
        for (int x = 0; x < con.width(); ++x) {
            if (a[x] != b[x])
                trovato |= QRect(x, y, 1, 1);
        }
    }
    return trovato;
}

QRect inPixel(const QRect &r, double rapporto)
{
    return QRect(QPoint(qRound(r.left() * rapporto), qRound(r.top() * rapporto)),
                 QPoint(qRound((r.right() + 1) * rapporto) - 1, qRound((r.bottom() + 1) * rapporto) - 1));
}

// The ink of text painted by a plain label in font with room to spare: as
// wide as area where the text wraps, as it is wrapped there.
QSize inchiostroCampione(const QFont &font, const QString &testo, int flags, const QSize &area, QWidget *accanto)
{
    QWidget finestra;
    QLabel campione(testo, &finestra);
    campione.setFont(font);
    campione.setAlignment(Qt::AlignCenter);
    campione.setWordWrap(flags & Qt::TextWordWrap);
    const QSize naturale = QFontMetrics(font).boundingRect(testo).size();
    campione.resize(campione.wordWrap() ? QSize(area.width(), 4 * area.height() + naturale.height())
                                        : naturale * 2 + QSize(40, 40));
    // The same screen, so the same pixel ratio.
    finestra.setScreen(accanto->screen());
    return inchiostroDipinto(&campione).size();
}

// What is wrong with the text w paints now, or an empty string. Painting
// clips the text to its area: the ink must be as large as that of the same
// text in the same font painted with room to spare, and lie in the part of w
// that the frames around it leave to show.
QString difettoDelTesto(QWidget *w)
{
    const std::optional<QRect> area = areaDelTesto(w);
    if (!area)
        return QString();
    const QRect inchiostro = inchiostroDipinto(w);
    if (inchiostro.isEmpty())
        return QString();
    int flags = int(Qt::AlignCenter);
    if (auto *label = qobject_cast<QLabel *>(w))
        flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QSize intero = inchiostroCampione(drawnFont(w), testoDelControllo(w), flags, area->size(), w);
    const QRect parte = inPixel(visibile(w), w->devicePixelRatioF());
    const bool tagliato = inchiostro.width() < intero.width() - 1 || inchiostro.height() < intero.height() - 1;
    if (!tagliato && parte.contains(inchiostro))
        return QString();
    const auto descrivi = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("%1 \"%2\" (%3 pt): painted at %4 (device pixels), %5")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
             testoDelControllo(w))
        .arg(drawnFont(w).pointSizeF())
        .arg(descrivi(inchiostro),
             tagliato ? QStringLiteral("cut: whole it is %1x%2").arg(intero.width()).arg(intero.height())
                      : QStringLiteral("hidden outside %1").arg(descrivi(parte)));
}

// How tall text is painted by a plain label in font, with room to spare, in pixels.
double altezzaCampione(const QFont &font, const QString &testo, QWidget *accanto)
{
    return inchiostroCampione(font, testo, 0, QSize(), accanto).height() / accanto->devicePixelRatioF();
}

// The texts of a window that are not painted whole: its controls' texts as
// they stand, and for the controls named in varianti every text they can show.
QStringList fuori(QWidget *finestra, const QHash<QString, QStringList> &varianti = {})
{
    QStringList difetti;
    const auto controlla = [&](QWidget *w) {
        const QString difetto = difettoDelTesto(w);
        if (!difetto.isEmpty())
            difetti << difetto;
    };
    const QList<QWidget *> controlli = finestra->findChildren<QWidget *>();
    for (QWidget *w : controlli) {
        const QStringList altri = varianti.value(w->objectName());
        if (altri.isEmpty()) {
            controlla(w);
            continue;
        }
        const QString prima = testoDelControllo(w);
        for (const QString &testo : altri) {
            cambiaTesto(w, testo);
            controlla(w);
        }
        cambiaTesto(w, prima);
    }
    return difetti;
}

// A large screen once the window manager or the compositor has given it its
// size: maximized, and the size no longer changing.
bool sistemata(QWidget *schermata)
{
    if (!QTest::qWaitForWindowExposed(schermata, 10000))
        return false;
    if (!QTest::qWaitFor([&] { return schermata->isMaximized(); }, 10000))
        return false;
    QSize prima;
    return QTest::qWaitFor(
        [&] {
            const bool ferma = schermata->size() == prima;
            prima = schermata->size();
            QTest::qWait(100);
            return ferma;
        },
        10000);
}

QStringList riepiloghiObiettivo(const QString &prima)
{
    QStringList testi;
    for (int k = 0; k < 6; ++k) {
        Configurazione c;
        impostaObiettivo(c, k);
        testi << prima + c.riepilogoObiettivo;
    }
    return testi;
}

QStringList riepiloghiLivello(const QString &prima)
{
    QStringList testi;
    for (int k = 0; k < 4; ++k) {
        Configurazione c;
        impostaLivello(c, k);
        testi << prima + c.riepilogoLivello;
    }
    return testi;
}

// The longest line a practice can log: an operation of each objective of the
// four-operation trainer, answered wrong three times with four digits, then
// solved after a long wait.
QString rigaPiuLunga()
{
    QString lunga;
    for (int obiettivo = 0; obiettivo < 6; ++obiettivo) {
        for (int livello = 0; livello < 4; ++livello) {
            Sessione s;
            avviaConfigurazione(s.config, QStringLiteral("QUATTRO-OPERAZIONI"));
            s.config.codiceOperazione = 7;
            impostaObiettivo(s.config, obiettivo);
            impostaLivello(s.config, livello);
            SystemRandom caso(quint32(10 * obiettivo + livello + 1));
            ManualClock orologio;
            iniziaEsercitazione(s.stato);
            contaNuovaOperazione(s.stato);
            generaOperazione(s.config, s.stato, caso, orologio);
            QString esito;
            for (int volta = 0; volta < 3; ++volta) {
                s.stato.rispostaData = QStringLiteral("8888");
                verificaRisposta(s.stato, esito, orologio);
            }
            orologio.advance(5999);
            mostraSoluzione(s.stato, orologio);
            const QString riga = s.stato.righeOperazioni[s.stato.operazioniEseguite];
            if (riga.size() > lunga.size())
                lunga = riga;
        }
    }
    return lunga;
}

} // namespace

class TestDimensioni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void principale();
    void esercitazione();
    void resoconto();
    void attestato();
    void schede();
    void schermatePiccole();

private:
    QScreen *m_schermo = nullptr;
};

// The display is the one this run was configured for, and big enough to be
// among the displays the program is made for.
void TestDimensioni::initTestCase()
{
    const QString motivo = ServerDiProva::corrente()->mancante();
    if (!motivo.isEmpty()) {
        if (runningInCi())
            QFAIL(qPrintable(QStringLiteral("the display server must run in CI: ") + motivo));
        QSKIP(qPrintable(motivo));
    }
    const QString atteso = qEnvironmentVariable("TRAINER_DISPLAY");
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([0-9.]+)$")).match(atteso);
    QVERIFY2(m.hasMatch(), "run through ctest, which names the display in TRAINER_DISPLAY");
    m_schermo = QGuiApplication::primaryScreen();
    QVERIFY(m_schermo);
    const double scala = m.captured(3).toDouble();
    QCOMPARE(m_schermo->devicePixelRatio(), scala);
    QCOMPARE(qRound(m_schermo->geometry().width() * scala), m.captured(1).toInt());
    QCOMPARE(qRound(m_schermo->geometry().height() * scala), m.captured(2).toInt());
    QVERIFY(m_schermo->geometry().width() >= 1000 && m_schermo->geometry().height() >= 600);
    qInfo("display %s on %s: %dx%d logical pixels", qPrintable(atteso), qPrintable(QGuiApplication::platformName()),
          m_schermo->geometry().width(), m_schermo->geometry().height());
}

void TestDimensioni::principale()
{
    Fixture f;
    f.scegli(2, 3);
    QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    frmInizio inizio(f.sessione, f.services);
    inizio.apri();
    QVERIFY(sistemata(&inizio));
    QTRY_VERIFY(inizio.tendineAperte());

    QStringList nomi{QStringLiteral("OPERAZIONI")};
    for (const QString &nome : nomiProgramma)
        nomi << nome << nome + QStringLiteral(".1") << nome + QStringLiteral(".2");
    const QHash<QString, QStringList> varianti{
        {QStringLiteral("lblNomeOperazione"), nomi},
        {QStringLiteral("lblRiepilogoObiettivo"), riepiloghiObiettivo(QString())},
        {QStringLiteral("lblRiepilogoLivello"), riepiloghiLivello(QString())},
        {QStringLiteral("fraObiettivi"), {QStringLiteral("OBIETTIVI 1"), QStringLiteral("OBIETTIVI 2")}},
    };
    const QStringList difetti = fuori(&inizio, varianti);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    inizio.hide();
}

void TestDimensioni::esercitazione()
{
    Fixture f;
    f.scegli(0, 0);
    QWidget apertoDa;
    auto *pratica = new FrmOperativo(f.sessione, f.services, &apertoDa);
    std::unique_ptr<FrmOperativo> custode(pratica);
    pratica->apri();
    QVERIFY(sistemata(pratica));
    QCOMPARE(f.sessione.stato.operazioniEseguite, 1);
    pratica->findChild<QWidget *>(QStringLiteral("fraElaborazione"))->show();

    // The five panels take turns in front, each exactly over the others.
    const QWidget *riferimento = pratica->findChild<QWidget *>(QStringLiteral("lblRiferimento"));
    const QRect tastierino = pratica->findChild<QWidget *>(QStringLiteral("fraTastierino"))->geometry();
    QCOMPARE(tastierino.topLeft(), riferimento->pos());
    for (const char *riquadro : {"fraTastierinoRidotto", "fraAiuto", "fraIntervento", "fraAvviso"})
        QCOMPARE(pratica->findChild<QWidget *>(QString::fromLatin1(riquadro))->geometry(), tastierino);

    QStringList intestazioni;
    for (const QString &nome : nomiProgramma)
        intestazioni << QStringLiteral("   OPERAZIONE:    ") + nome;
    const QStringList numeri{QStringLiteral("99"), QStringLiteral("8")};
    const QStringList segni{QStringLiteral("x"), QStringLiteral(":"), QStringLiteral("+"), QStringLiteral("-"),
                            QStringLiteral("=")};
    const QStringList relazioni{QStringLiteral("?"), QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
    const QHash<QString, QStringList> varianti{
        {QStringLiteral("Label1_1"), intestazioni},
        {QStringLiteral("Label1_0"), riepiloghiObiettivo(QStringLiteral("   "))},
        {QStringLiteral("Label2"), riepiloghiLivello(QStringLiteral("   "))},
        {QStringLiteral("LblNumero1"), numeri},
        {QStringLiteral("LblNumero2"), numeri},
        {QStringLiteral("lblNumero4"), numeri},
        {QStringLiteral("lblNumero6"), numeri},
        {QStringLiteral("LblNumero8"), numeri},
        {QStringLiteral("LblSegno"), segni},
        {QStringLiteral("LblUguale"), segni},
        {QStringLiteral("lblUguale2"), segni},
        {QStringLiteral("lblSegno2"), relazioni},
        {QStringLiteral("lblCorrezioneS"), relazioni},
        // Four digits typed, the most the keypad takes.
        {QStringLiteral("lblRisultato1"), {QStringLiteral("?"), QStringLiteral("8888")}},
        {QStringLiteral("lblCorrezione"), {QStringLiteral(" 99"), QStringLiteral(" 8")}},
        {QStringLiteral("LblEsito"), {QStringLiteral("Esatto"), QStringLiteral("Errato")}},
        {QStringLiteral("LblOperazione"), {QStringLiteral("89")}},
        {QStringLiteral("lblRisEsatte"), {QStringLiteral("89")}},
        {QStringLiteral("lblRisErrate"), {QStringLiteral("89")}},
        {QStringLiteral("LblTempoParziale"), {QStringLiteral(" 98"), QStringLiteral("99")}},
        {QStringLiteral("LblTempoTotale"), {QStringLiteral(" 998"), QStringLiteral("999")}},
    };
    QStringList difetti = fuori(pratica, varianti);

    // The 72 pt numbers and signs are painted at their designed size, not
    // shrunk to fit: their ink as tall as the font makes them.
    const QList<QLabel *> etichette = pratica->findChildren<QLabel *>();
    for (QLabel *label : etichette) {
        if (label->font().pointSizeF() != 72)
            continue;
        const QString prima = label->text();
        for (const QString &testo : varianti.value(label->objectName(), {prima})) {
            if (testo.trimmed().isEmpty())
                continue;
            label->setText(testo);
            const double alto = inchiostroDipinto(label).height() / label->devicePixelRatioF();
            const double atteso = altezzaCampione(label->font(), testo, label);
            if (qAbs(alto - atteso) > 2)
                difetti << QStringLiteral("%1 \"%2\" painted %3 pixels high, at 72 pt %4")
                               .arg(label->objectName(), testo)
                               .arg(alto)
                               .arg(atteso);
        }
        label->setText(prima);
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDimensioni::resoconto()
{
    Fixture f;
    svolgiPratica(f.sessione, 30, 27);
    QWidget apertoDa;
    auto *schermata = new FrmStampaEsercizio(f.sessione, f.services, &apertoDa);
    std::unique_ptr<FrmStampaEsercizio> custode(schermata);
    schermata->apri();
    QVERIFY(sistemata(schermata));
    QTest::mousePress(schermata->findChild<SelectionButton *>(QStringLiteral("Option1_1")), Qt::LeftButton);
    QVERIFY(schermata->findChild<QWidget *>(QStringLiteral("fraNome"))->isVisible());

    QHash<QString, QStringList> varianti{
        {QStringLiteral("txtNome"), {QStringLiteral("WWWWWWWWWWWWWWW"), QStringLiteral("Mariagiovanna B")}},
    };
    const QString riga = rigaPiuLunga();
    for (int i = 1; i <= 30; ++i)
        varianti.insert(QStringLiteral("LblOp_%1").arg(i), {riga});
    const QStringList difetti = fuori(schermata, varianti);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDimensioni::attestato()
{
    Fixture f;
    f.scegli(2, 3);
    svolgiPratica(f.sessione, 20, 19);
    f.sessione.nomeAlunno = QStringLiteral("MARIAGIOVANNA B");
    auto *schermata = new FrmAttestato(f.sessione, f.services);
    std::unique_ptr<FrmAttestato> custode(schermata);
    schermata->apri();
    QVERIFY(sistemata(schermata));

    const QHash<QString, QStringList> varianti{
        {QStringLiteral("Option5_0"),
         {QStringLiteral("STAMPA L'ATTESTATO"), QStringLiteral("ATTESTATO NON STAMPABILE")}},
    };
    QStringList difetti = fuori(schermata, varianti);
    // The certificate as the picture paints it: drawn for the picture's size,
    // clear of every edge, and under the grade's red the two lines that
    // follow it, the count of answers and the date.
    QWidget *picture = schermata->findChild<QWidget *>(QStringLiteral("Picture1"));
    const QColor sfondo(192, 255, 255);
    QTRY_COMPARE(schermata->immagineAttestato().size(), picture->size());
    const QImage mostrata = dipinto(picture);
    QRect inchiostro;
    int rossoPiuBasso = -1;
    QList<bool> righeInchiostrate(mostrata.height(), false);
    for (int y = 0; y < mostrata.height(); ++y) {
        for (int x = 0; x < mostrata.width(); ++x) {
            const QColor c = mostrata.pixelColor(x, y);
            if (c != sfondo) {
                inchiostro |= QRect(x, y, 1, 1);
                righeInchiostrate[y] = true;
            }
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100)
                rossoPiuBasso = y;
        }
    }
    int righeSotto = 0;
    for (int y = rossoPiuBasso + 1; y > 0 && y < mostrata.height(); ++y)
        righeSotto += righeInchiostrate[y] && !righeInchiostrate[y - 1] ? 1 : 0;
    const QRect dentro = QRect(QPoint(), mostrata.size()).adjusted(0, 0, -1, -1);
    if (inchiostro.left() <= dentro.left() || inchiostro.right() >= dentro.right()
        || inchiostro.bottom() >= dentro.bottom() || rossoPiuBasso < 0 || righeSotto != 2)
        difetti << QStringLiteral("certificate: ink %1,%2 %3x%4, %5 lines under the grade's red, in a picture %6x%7")
                       .arg(inchiostro.x())
                       .arg(inchiostro.y())
                       .arg(inchiostro.width())
                       .arg(inchiostro.height())
                       .arg(righeSotto)
                       .arg(mostrata.width())
                       .arg(mostrata.height());
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDimensioni::schede()
{
    Fixture f;
    SystemRandom caso(2024);
    Services servizi{f.clock, caso, f.printers, f.messages};
    StatoSchede stato;
    QWidget apertoDa;
    auto *schermata = new FrmStampaSchede(f.sessione, stato, servizi, &apertoDa);
    std::unique_ptr<FrmStampaSchede> custode(schermata);
    schermata->apri();
    QVERIFY(sistemata(schermata));
    // The widest sheet: two-digit factors, and the teachers' one with the products.
    QTest::mousePress(schermata->findChild<SelectionButton *>(QStringLiteral("Option1_2")), Qt::LeftButton);
    QTest::mousePress(schermata->findChild<SelectionButton *>(QStringLiteral("Option2_3")), Qt::LeftButton);
    QTest::mouseClick(schermata->findChild<QPushButton *>(QStringLiteral("CmdSchedaAlunni")), Qt::LeftButton);
    QTest::mouseClick(schermata->findChild<QPushButton *>(QStringLiteral("CmdSchedaDocenti")), Qt::LeftButton);
    QVERIFY(!schermata->findChild<QLabel *>(QStringLiteral("LblOp_60"))->text().isEmpty());

    QStringList intestazioni;
    for (int obiettivo = 0; obiettivo < 6; ++obiettivo) {
        Configurazione c;
        impostaObiettivoSchede(c, obiettivo);
        intestazioni << c.testoObiettivo;
        for (int livello = 0; livello < 4; ++livello) {
            impostaLivelloSchede(c, stato, livello);
            intestazioni << c.testoObiettivo + QStringLiteral("   -   ") + c.testoLivello;
        }
    }
    const QHash<QString, QStringList> varianti{
        {QStringLiteral("Label1"), intestazioni},
        {QStringLiteral("Frame1"), {QStringLiteral("OBIETTIVI 1"), QStringLiteral("OBIETTIVI 2")}},
    };
    const QStringList difetti = fuori(schermata, varianti);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// The small screens open at their design size, as the menus open them: they
// fit on the display and their texts fit in them.
void TestDimensioni::schermatePiccole()
{
    const std::vector<std::function<void()>> aperture{
        [] { frmEsempi().apri(); },
        [] { frmAutore().apri(); },
        [] { frmNonFunziona().apri(); },
        [] { FrmValutazione().apri(); },
    };
    QStringList difetti;
    for (const auto &apri : aperture) {
        const ScreenSeen vista = whileModal(apri, [&](QWidget *schermata) {
            if (!m_schermo->availableGeometry().contains(schermata->frameGeometry()))
                difetti << QStringLiteral("%1 at %2 does not fit on the display")
                               .arg(QString::fromLatin1(schermata->metaObject()->className()),
                                    descrivi(schermata->frameGeometry()));
            difetti << fuori(schermata);
            schermata->close();
        });
        QVERIFY(vista.opened);
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    return eseguiTest<TestDimensioni>(argc, argv);
}
#include "platform/testdoubles/manualclock.h"
#include "test_dimensioni.moc"
