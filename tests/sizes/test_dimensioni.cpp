// Every screen of the program on one display, which CMake hands the offscreen
// platform (one run per display size and scale): each caption and number is
// drawn inside its control and inside every frame around it, with every text
// the control can show; the practice's stacked panels lie exactly on each
// other; the 72 pt numbers are whole.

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
#include "support/fixture.h"
#include "support/praticasvolta.h"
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

// Where a text's ink lies when it is drawn in area with flags, laid out line
// by line as QPainter lays it out.
QRectF inchiostro(const QFont &font, const QRectF &area, int flags, const QString &testo)
{
    const QFontMetricsF metriche(font);
    const bool aCapo = flags & Qt::TextWordWrap;
    QTextLayout layout(testo, font);
    QTextOption opzioni;
    opzioni.setWrapMode(aCapo ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(opzioni);
    QList<QTextLine> righe;
    double altezza = 0;
    layout.beginLayout();
    for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
        riga.setLineWidth(aCapo ? area.width() : 1.0e6);
        riga.setPosition(QPointF(0, altezza));
        altezza += riga.height();
        righe << riga;
    }
    layout.endLayout();

    double dy = 0;
    if (flags & Qt::AlignVCenter)
        dy = (area.height() - altezza) / 2;
    else if (flags & Qt::AlignBottom)
        dy = area.height() - altezza;
    QRectF tutto;
    for (const QTextLine &riga : std::as_const(righe)) {
        const double larghezza = riga.naturalTextWidth();
        double dx = 0;
        if (flags & Qt::AlignHCenter)
            dx = (area.width() - larghezza) / 2;
        else if (flags & Qt::AlignRight)
            dx = area.width() - larghezza;
        const QRectF pezzo = metriche.tightBoundingRect(testo.mid(riga.textStart(), riga.textLength()));
        if (!pezzo.isEmpty())
            tutto |= pezzo.translated(area.left() + dx, area.top() + dy + riga.y() + riga.ascent());
    }
    return tutto;
}

// A text as its control draws it: the font, the rectangle the style leaves for
// it inside the control's frame and margins, and how it is placed there.
struct Testo
{
    QRect area;
    int flags = 0;
    QFont font;
};

std::optional<Testo> testoDi(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        const int m = label->margin();
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        return Testo{label->contentsRect().adjusted(m, m, -m, -m), flags, drawnFont(label)};
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opzione;
        opzione.initFrom(button);
        opzione.text = button->text();
        const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opzione, button);
        return Testo{area, int(Qt::AlignCenter), drawnFont(button)};
    }
    if (auto *campo = qobject_cast<QLineEdit *>(w)) {
        if (campo->text().isEmpty())
            return std::nullopt;
        QStyleOptionFrame opzione;
        opzione.initFrom(campo);
        opzione.lineWidth =
            campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, campo) : 0;
        QRect area = campo->style()->subElementRect(QStyle::SE_LineEditContents, &opzione, campo);
        // QLineEdit keeps two pixels clear on either side of its text.
        area.adjust(2, 0, -2, 0);
        return Testo{area, int(campo->alignment() | Qt::AlignVCenter), campo->font()};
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
        return Testo{QRect(titolo.left(), titolo.top(), cornice->width() - titolo.left(), titolo.height()),
                     int(Qt::AlignLeft | Qt::AlignVCenter), cornice->font()};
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

// The part of the rectangle r of w that shows: inside w, the window and every
// frame between them, in the window's coordinates.
QRect visibile(QWidget *w, const QRect &r)
{
    QWidget *finestra = w->window();
    QRect parte = QRect(w->mapTo(finestra, r.topLeft()), r.size()) & QRect(w->mapTo(finestra, QPoint()), w->size());
    for (QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        parte &= QRect(p->mapTo(finestra, QPoint()), p->size());
    return parte & finestra->rect();
}

// The texts of a window that are not drawn whole: its controls' texts as
// they stand, and for the controls named in varianti every text they can show.
QStringList fuori(QWidget *finestra, const QHash<QString, QStringList> &varianti = {})
{
    QStringList difetti;
    const auto controlla = [&](QWidget *w) {
        const std::optional<Testo> t = testoDi(w);
        if (!t)
            return;
        const QString testo = testoDelControllo(w);
        const QRect parte = visibile(w, t->area);
        const QRectF area(QRect(w->mapTo(finestra, t->area.topLeft()), t->area.size()));
        const QRectF disegnato = inchiostro(t->font, area, t->flags, testo);
        if (!disegnato.isEmpty() && !QRectF(parte).contains(disegnato)) {
            difetti << QStringLiteral("%1 \"%2\" (%3 pt): drawn at %4, room %5")
                           .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                          : w->objectName(),
                                testo)
                           .arg(t->font.pointSizeF())
                           .arg(descrivi(disegnato), descrivi(parte));
        }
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
    qInfo("display %s: %dx%d logical pixels", qPrintable(atteso), m_schermo->geometry().width(),
          m_schermo->geometry().height());
}

void TestDimensioni::principale()
{
    Fixture f;
    f.scegli(2, 3);
    QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    frmInizio inizio(f.sessione, f.services);
    inizio.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&inizio));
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
    QVERIFY(QTest::qWaitForWindowExposed(pratica));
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

    // The 72 pt numbers and signs are whole at their designed size, not shrunk to fit.
    const QList<QLabel *> etichette = pratica->findChildren<QLabel *>();
    for (QLabel *label : etichette) {
        if (label->font().pointSizeF() != 72)
            continue;
        const QString prima = label->text();
        for (const QString &testo : varianti.value(label->objectName(), {prima})) {
            label->setText(testo);
            if (drawnFont(label).pointSizeF() != 72)
                difetti << QStringLiteral("%1 \"%2\" drawn at %3 pt")
                               .arg(label->objectName(), testo)
                               .arg(drawnFont(label).pointSizeF());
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
    QVERIFY(QTest::qWaitForWindowExposed(schermata));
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
    QVERIFY(QTest::qWaitForWindowExposed(schermata));

    const QHash<QString, QStringList> varianti{
        {QStringLiteral("Option5_0"),
         {QStringLiteral("STAMPA L'ATTESTATO"), QStringLiteral("ATTESTATO NON STAMPABILE")}},
    };
    QStringList difetti = fuori(schermata, varianti);
    // The drawn certificate: every line whole inside the picture.
    const QSize picture = schermata->immagineAttestato().size();
    for (const DisegnoAttestato::Riga &r : schermata->righeDisegnate()) {
        if (!r.visibile || r.sinistra < 0 || r.sinistra + r.larghezza > picture.width()
            || r.alto + r.altezza > picture.height())
            difetti << QStringLiteral("certificate line \"%1\" at %2,%3 in a picture %4x%5")
                           .arg(r.testo)
                           .arg(r.sinistra)
                           .arg(r.alto)
                           .arg(picture.width())
                           .arg(picture.height());
    }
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
    QVERIFY(QTest::qWaitForWindowExposed(schermata));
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

QTEST_MAIN(TestDimensioni)
#include "platform/testdoubles/manualclock.h"
#include "test_dimensioni.moc"
