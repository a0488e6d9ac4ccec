// The small screens opened over the main screen: their texts, their look and
// each way of closing them.

#include "modale.h"
#include "results/frmvalutazione.h"
#include "shell/frmautore.h"
#include "shell/frmesempi.h"
#include "shell/frmnonfunziona.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
// The four small screens the tests open; make builds a fresh dialog for each value, and the data
// rows pick one per row.
enum class Screen {
    Esempi,
    Autore,
    NonFunziona,
    Valutazione
};
// Gestures closeBy can make on an open screen; closing_data pairs each with whether the screen
// must then be gone.
enum class Means {
    Button,
    CloseBox,
    Background,
    Label,
    Panel
};

// The caller owns the returned dialog; the final nullptr is reached only by a value outside the
// four cases.
std::unique_ptr<QDialog> make(Screen s)
{
    switch (s) {
    case Screen::Esempi: return std::make_unique<frmEsempi>();
    case Screen::Autore: return std::make_unique<frmAutore>();
    case Screen::NonFunziona: return std::make_unique<frmNonFunziona>();
    case Screen::Valutazione: return std::make_unique<FrmValutazione>();
    }
    return nullptr;
}

// FrmValutazione is opened through its own apri; every other screen is opened through the
// SchermataInformativa base, so make must have built one of those.
int open(QDialog *dialog)
{
    if (auto *v = qobject_cast<FrmValutazione *>(dialog))
        return v->apri();
    return static_cast<SchermataInformativa *>(dialog)->apri();
}

// Makes one gesture on the shown screen and nothing more: whether the screen really closed is read
// afterwards from whileModal's stillOpenAfterClose.
void closeBy(Means means, QWidget *w)
{
    switch (means) {
    case Means::Button: {
        const auto buttons = w->findChildren<QPushButton *>();
        // Clicks each button with the spaced-out caption; textsAndLook checks that it is the
        // screen's only button.
        for (QPushButton *b : buttons) {
            if (b->text() == QLatin1String("C h i u d i"))
                QTest::mouseClick(b, Qt::LeftButton);
        }
        break;
    }
    // Closes the native window, as the title bar's close box does.
    case Means::CloseBox: w->windowHandle()->close(); break;
    case Means::Background:
        // Left of both panels, above the long label: bare background.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20));
        break;
    case Means::Label:
        // Five pixels into Label10, so the click lands on the label and not on the background
        // around it.
        QTest::mouseClick(w->findChild<QLabel *>(QStringLiteral("Label10")), Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Means::Panel:
        // A point inside Frame2, so the click lands on the panel.
        QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("Frame2")), Qt::LeftButton, {}, QPoint(5, 60));
        break;
    }
}

// Twips to pixels at 15 twips a pixel, truncated by integer division: 10530 x 8160 gives 702 x
// 544, 7380 x 5745 gives 492 x 383.
QSize px(int twipsWide, int twipsHigh)
{
    return {twipsWide / 15, twipsHigh / 15};
}
} // namespace

// Registering the enums lets them be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Means)

class TestSchermateInformative : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsAndLook_data();
    void textsAndLook();
    void closing_data();
    void closing();
    void examplesKeepTheirPlacesWhenResized();
};

// Each row gives a screen's title, background colour, inner size in pixels, whether it may be
// resized and its texts in order.
void TestSchermateInformative::textsAndLook_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QSize>("inner");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("esempi") << Screen::Esempi << "Esempi" << QColor(255, 192, 192) << px(10530, 8160) << true
                            << QStringList{"OPERAZIONI   DI   TIPO   1: segno di  = sempre a destra",
                                           "osa 1",
                                           "osa 2",
                                           "osa 3",
                                           "3 + 6 = ?",
                                           "3 + ? = 9",
                                           "? + 6 = 9",
                                           "OPERAZIONI    DI   TIPO   2: segno di = a destra o a sinistra",
                                           "osa 1",
                                           "osa 2",
                                           "osa 3",
                                           "3 + 6 = ?",
                                           "3 + ? = 9",
                                           "? + 6 = 9",
                                           "? = 3 + 6",
                                           "9 = ? + 6",
                                           "9 = 3 + ?",
                                           "3 + 6 ? 9",
                                           "3 + 6 ? 11",
                                           "9 ?  3 + 6",
                                           "11 ? 3 + 6"};
    QTest::newRow("nonfunziona") << Screen::NonFunziona << "IMPOSTAZIONI" << QColor(255, 192, 255) << px(7380, 5745)
                                 << false
                                 << QStringList{"IL PROGRAMMA NON E' CORRETTAMENTE IMPOSTATO",
                                                "CLIC DOPPIO SU  \"OPERAZIONI\""};
    QTest::newRow("valutazione") << Screen::Valutazione << "SCALA  DI  VALUTAZIONE" << QColor(192, 255, 255)
                                 << px(10560, 7860) << false
                                 << QStringList{
                                        "SCALA DI VALUTAZIONE",
                                        "10/10 ottimo",
                                        " 9/10 ottimo",
                                        " 8/10 distinto",
                                        " 7/10 buono",
                                        " 6/10 sufficiente",
                                        " 5/10 sufficiente (!)",
                                        "ATTESTATO DI VALUTAZIONE",
                                        "Puoi stampare l'attestato  dopo aver eseguito per intero almeno un esercizio",
                                        "L'attestato di valutazione va ritagliato e incollato sul quaderno "
                                        "accanto alle operazioni eseguite"};
    // The about screen's own lines are ours; the version is fixed.
    QTest::newRow("autore") << Screen::Autore << "AUTORE" << QColor(255, 192, 255) << px(7380, 5745) << false
                            << QStringList{"Ver.1.0.3"};
}

void TestSchermateInformative::textsAndLook()
{
    QFETCH(Screen, screen);
    QFETCH(QString, title);
    QFETCH(QColor, background);
    QFETCH(QSize, inner);
    QFETCH(bool, resizable);
    QFETCH(QStringList, texts);

    auto dialog = make(screen);
    // whileModal runs the opening call, lets the callback close the screen by its button while it
    // is modal, and returns what it saw meanwhile.
    const ScreenSeen seen = whileModal([&] { open(dialog.get()); }, [](QWidget *w) { closeBy(Means::Button, w); });

    QVERIFY(seen.opened);
    QVERIFY(seen.modal);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.background, background);
    QCOMPARE(seen.geometry.size(), inner);
    // The about screen is checked only for its version line and for no line holding an '@' or
    // "http"; the other screens must show exactly their listed texts.
    if (screen == Screen::Autore) {
        QVERIFY(seen.texts.contains(texts.first()));
        for (const QString &line : seen.texts)
            QVERIFY2(!line.contains(QLatin1Char('@')) && !line.contains(QLatin1String("http")), qPrintable(line));
    } else {
        QCOMPARE(seen.texts, texts);
    }
    QCOMPARE(seen.buttons, QStringList{"C h i u d i"});
    // A resizable screen needs distinct minimum and maximum sizes; a fixed one is pinned to its
    // inner size at both ends.
    if (resizable) {
        QVERIFY(seen.minimumSize != seen.maximumSize);
    } else {
        QCOMPARE(seen.minimumSize, inner);
        QCOMPARE(seen.maximumSize, inner);
    }
    // The centre may be off by one pixel each way, which leaves room for rounding when the sizes
    // are odd.
    const QRect display = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(qAbs(seen.geometry.center().x() - display.center().x()) <= 1
                 && qAbs(seen.geometry.center().y() - display.center().y()) <= 1,
             "not centred on the display");
}

void TestSchermateInformative::closing_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<Means>("means");
    QTest::addColumn<bool>("closes");

    // Every screen must close by its button and by the close box; the extra rows show that only
    // Valutazione closes on a click on its background, and not on a label or a panel, while Autore
    // stays on a background click.
    const std::pair<const char *, Screen> screens[] = {{"esempi", Screen::Esempi},
                                                       {"autore", Screen::Autore},
                                                       {"nonfunziona", Screen::NonFunziona},
                                                       {"valutazione", Screen::Valutazione}};
    for (const auto &[name, s] : screens) {
        QTest::addRow("%s by its button", name) << s << Means::Button << true;
        QTest::addRow("%s by the close box", name) << s << Means::CloseBox << true;
    }
    QTest::newRow("valutazione by a click on its background") << Screen::Valutazione << Means::Background << true;
    QTest::newRow("valutazione: a click on a label stays") << Screen::Valutazione << Means::Label << false;
    QTest::newRow("valutazione: a click on a panel stays") << Screen::Valutazione << Means::Panel << false;
    QTest::newRow("autore: a click on its background stays") << Screen::Autore << Means::Background << false;
}

void TestSchermateInformative::closing()
{
    QFETCH(Screen, screen);
    QFETCH(Means, means);
    QFETCH(bool, closes);

    auto dialog = make(screen);
    const ScreenSeen seen = whileModal([&] { open(dialog.get()); }, [means](QWidget *w) { closeBy(means, w); });
    QVERIFY(seen.opened);
    // A row that closes must leave nothing open, and a row that stays must still be open after the
    // gesture; in both cases the dialog is hidden once whileModal returns.
    QCOMPARE(seen.stillOpenAfterClose, !closes);
    QVERIFY(!dialog->isVisible());
}

void TestSchermateInformative::examplesKeepTheirPlacesWhenResized()
{
    // Shown without a modal loop so the test can resize it directly.
    frmEsempi esempi;
    esempi.show();
    QVERIFY(QTest::qWaitForWindowExposed(&esempi));
    const auto labels = esempi.findChildren<QLabel *>();
    QList<QRect> before;
    for (QLabel *l : labels)
        before << l->geometry();
    // The width settles at 702 + 200, where 702 is the 10530-twip design width; QTRY waits for
    // that before the labels are compared.
    esempi.resize(esempi.width() + 200, esempi.height() + 100);
    QTRY_COMPARE(esempi.width(), 702 + 200);
    // Every label keeps the geometry it had before the resize: the texts are placed at fixed spots
    // and do not move with the window.
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i)->geometry(), before.at(i));
    // "11 ? 3 + 6" at 3900, 5745 twips
    QCOMPARE(labels.last()->geometry().topLeft(), QPoint(260, 383));
}

// Builds the main that creates the application and runs every slot of the class.
QTEST_MAIN(TestSchermateInformative)
#include "test_schermateinformative.moc"
