// The pupil's review from the main screen's "Ripasso": the entry, the review
// screen driven by mouse, touch and keyboard, the practice it starts played
// through the real keys, what the class register keeps of it, and the plain
// practice that follows "Avanti".

#include "modale.h"
#include "model/registrazione.h"
#include "model/testi.h"
#include "platform/registrosqlite.h"
#include "register/esercitazioni.h"
#include "shell/frminizio.h"
#include "shell/frmripasso.h"
#include "support/practicescreen.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString nienteDaRipassare =
    QStringLiteral("Non hai ancora niente da ripassare: oggi fai un'esercitazione normale.");

const QDateTime oggi(QDate(2026, 3, 20), QTime(11, 0));

// The main screen over a register in a folder of the test's own, holding
// Anna's multiplications at level 1: 3 x 4 wrong ten days ago and 5 x 6
// right but slow eight days ago, both due; 2 x 5 fluent this morning, not
// due. Bruno has a name and nothing else.
struct Classe
{
    Fixture f;
    QTemporaryDir cartella;
    std::unique_ptr<RegistroSqlite> registro;
    std::unique_ptr<Registrazione> registrazione;
    std::unique_ptr<frmInizio> inizio;

    explicit Classe(bool conRegistro = true)
    {
        QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
        f.clock.setDateTime(oggi);
        if (conRegistro) {
            registro = std::make_unique<RegistroSqlite>(QDir(cartella.path()).filePath(QStringLiteral("r.sqlite")));
            registro->salva(pratica(QStringLiteral("Anna"), giorno(2026, 3, 10),
                                    {operazione(QStringLiteral("x"), 3, 4, false, 2)}));
            registro->salva(
                pratica(QStringLiteral("Anna"), giorno(2026, 3, 12), {operazione(QStringLiteral("x"), 5, 6, true, 8)}));
            registro->salva(pratica(QStringLiteral("Anna"), giorno(2026, 3, 20, 9),
                                    {operazione(QStringLiteral("x"), 2, 5, true, 1.5)}));
            registro->salva(pratica(QStringLiteral("Bruno"), giorno(2026, 3, 10), {}));
            f.services.registro = registro.get();
        }
        registrazione = std::make_unique<Registrazione>(f.sessione, f.clock, registro.get());
        inizio = std::make_unique<frmInizio>(f.sessione, f.services);
    }
    ~Classe()
    {
        // Deleting one screen may take others with it: each is looked at once, through a guard.
        QList<QPointer<QWidget>> rimaste;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<FrmOperativo *>(w))
                rimaste << w;
        }
        for (const QPointer<QWidget> &w : std::as_const(rimaste))
            delete w.data();
    }

    bool mostra()
    {
        inizio->apri();
        if (!QTest::qWaitForWindowExposed(inizio.get()))
            return false;
        return QTest::qWaitFor([this] { return inizio->tendineAperte(); }, 30000);
    }

    template <typename T = QWidget> T *trova(const QString &name) const { return inizio->findChild<T *>(name); }
    QAction *ripasso() const { return trova<QAction>(QStringLiteral("mnuRipasso")); }

    void clicRipasso()
    {
        QMenuBar *barra = inizio->menuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(ripasso()).center());
    }

    FrmOperativo *aperta() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<FrmOperativo *>(w); p && p->isVisible())
                return p;
        }
        return nullptr;
    }
};

template <typename T = QWidget> T *in(QWidget *schermata, const char *name)
{
    return schermata->findChild<T *>(QString::fromLatin1(name));
}

void scegliNome(QWidget *schermata, const QString &nome)
{
    auto *elenco = in<QListWidget>(schermata, "lstAlunni");
    const QList<QListWidgetItem *> voci = elenco->findItems(nome, Qt::MatchExactly);
    QVERIFY2(!voci.isEmpty(), qPrintable(nome));
    QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {}, elenco->visualItemRect(voci.constFirst()).center());
}

// The keyboard reaches the screen once it is the active window.
bool attiva(QWidget *w)
{
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

void tasto(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, mod);
}

void rispondiGiusto(PracticeScreen &p, double secondi)
{
    p.f.clock.advance(secondi);
    p.type(Trim(p.stato().rispostaAttesa));
    p.press("Option1_11");
}

void esci(PracticeScreen &p)
{
    QPointer<FrmOperativo> vecchio = p.screen;
    p.screen->close();
    QTRY_VERIFY(!vecchio);
}

QPair<int, int> termini(const StatoEsercitazione &s)
{
    return {s.termine1, s.termine2};
}

} // namespace

class TestRipasso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryWaitsForTheCurtainsAndComesWithARegister();
    void reviewPlaysTheDueFactsThenAvantiIsPlain();
    void nothingToReview_data();
    void nothingToReview();
    void keyboardOnly();
};

void TestRipasso::entryWaitsForTheCurtainsAndComesWithARegister()
{
    {
        // Without a register the menu bar is the one it always was.
        Classe senza(false);
        QVERIFY(!senza.ripasso());
    }
    Classe c;
    QVERIFY(c.ripasso());
    QVERIFY(!c.ripasso()->isEnabled());
    QVERIFY(c.mostra());
    QVERIFY(c.ripasso()->isEnabled());
}

void TestRipasso::reviewPlaysTheDueFactsThenAvantiIsPlain()
{
    Classe c;
    QVERIFY(c.mostra());

    bool iniziaSpento = false;
    const ScreenSeen seen = whileModal([&] { c.clicRipasso(); },
                                       [&](QWidget *w) {
                                           auto *inizia = in<QPushButton>(w, "cmdInizia");
                                           // No level chosen on the main screen: none here either.
                                           scegliNome(w, QStringLiteral("Anna"));
                                           iniziaSpento = !inizia->isEnabled();
                                           tocca(in(w, "optLivello0"));
                                           QTest::mouseClick(inizia, Qt::LeftButton);
                                       });
    QVERIFY(seen.opened);
    QCOMPARE(seen.className, QStringLiteral("FrmRipasso"));
    QVERIFY(!seen.stillOpenAfterClose);
    QVERIFY(iniziaSpento);
    QVERIFY(c.f.messages.texts.isEmpty());

    // The first objective of the group and the chosen level, shown on the main screen too.
    QCOMPARE(c.f.sessione.config.obiettivo, 1);
    QCOMPARE(c.f.sessione.config.livello, 1);
    QCOMPARE(c.trova<QLabel>(QStringLiteral("lblRiepilogoLivello"))->text(),
             QStringLiteral("Livello n.1:         NUMERO MASSIMO da  1 a 30"));

    PracticeScreen p(c.f);
    p.screen = c.aperta();
    QVERIFY(p.screen);
    QCOMPARE(termini(p.stato()), qMakePair(3, 4));
    const QString id = c.f.sessione.idEsercitazione;
    for (int n = 1; n <= 20; ++n) {
        rispondiGiusto(p, 2);
        if (n < 20)
            p.press("Option1_12");
        if (n == 1)
            QCOMPARE(termini(p.stato()), qMakePair(5, 6));
    }
    QVERIFY(p.usable("fraAvviso"));

    const std::optional<EsercitazioneRegistrata> letta = c.registro->esercitazione(id);
    QVERIFY(letta);
    QVERIFY(letta->finita);
    QVERIFY(letta->ripasso);
    QCOMPARE(letta->alunno, QStringLiteral("Anna"));
    QCOMPARE(letta->risposte.size(), 20);
    QCOMPARE(qMakePair(letta->risposte.at(0).termine1, letta->risposte.at(0).termine2), qMakePair(3, 4));
    QCOMPARE(qMakePair(letta->risposte.at(1).termine1, letta->risposte.at(1).termine2), qMakePair(5, 6));
    esci(p);

    // "Avanti" afterwards: no plan, no name, not a review.
    QTest::mouseClick(c.trova(QStringLiteral("cmdAvanti")), Qt::LeftButton);
    p.screen = c.aperta();
    QVERIFY(p.screen);
    QVERIFY(c.f.sessione.esercitazione.pianoRipasso().isEmpty());
    QVERIFY(termini(p.stato()) != qMakePair(3, 4));
    rispondiGiusto(p, 2);
    const QString idNormale = c.f.sessione.idEsercitazione;
    esci(p);
    const std::optional<EsercitazioneRegistrata> normale = c.registro->esercitazione(idNormale);
    QVERIFY(normale);
    QVERIFY(!normale->ripasso);
    QVERIFY(normale->alunno.isEmpty());
}

void TestRipasso::nothingToReview_data()
{
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("alunno");
    QTest::addColumn<int>("livello");
    QTest::newRow("a new pupil, typed") << QStringLiteral("  carlo ") << QStringLiteral("Carlo") << 0;
    QTest::newRow("a name with no answers") << QStringLiteral("Bruno") << QStringLiteral("Bruno") << 0;
    // None of Anna's products lies between 60 and 99.
    QTest::newRow("history at another level") << QStringLiteral("anna") << QStringLiteral("Anna") << 2;
}

void TestRipasso::nothingToReview()
{
    QFETCH(QString, scritto);
    QFETCH(QString, alunno);
    QFETCH(int, livello);
    Classe c;
    // Draws that fit levels 1 and 3 (3 x 3, 8 x 8): a scripted 0 never makes a product of level 3.
    c.f.random.setValues({0.13});
    QVERIFY(c.mostra());

    const ScreenSeen seen =
        whileModal([&] { c.clicRipasso(); },
                   [&](QWidget *w) {
                       auto *nome = in<QLineEdit>(w, "txtNome");
                       nome->setFocus();
                       QTest::keyClicks(nome, scritto);
                       QTest::mouseClick(in(w, QByteArray("optLivello" + QByteArray::number(livello))), Qt::LeftButton);
                       QTest::mouseClick(in(w, "cmdInizia"), Qt::LeftButton);
                   });
    QVERIFY(seen.opened);
    QCOMPARE(c.f.messages.texts, QStringList{nienteDaRipassare});

    // A plain practice, which goes to the pupil's name so the next review has a history.
    PracticeScreen p(c.f);
    p.screen = c.aperta();
    QVERIFY(p.screen);
    QVERIFY(c.f.sessione.esercitazione.pianoRipasso().isEmpty());
    QCOMPARE(c.f.sessione.config.livello, livello + 1);
    rispondiGiusto(p, 2);
    const QString id = c.f.sessione.idEsercitazione;
    esci(p);
    const std::optional<EsercitazioneRegistrata> letta = c.registro->esercitazione(id);
    QVERIFY(letta);
    QVERIFY(!letta->ripasso);
    QCOMPARE(letta->alunno, alunno);
}

void TestRipasso::keyboardOnly()
{
    Classe c;
    QVERIFY(c.mostra());
    // The main screen's own choices: objective 2 and level 1.
    QTest::mouseClick(c.trova(QStringLiteral("optObiettivo1")), Qt::LeftButton);
    QTest::mouseClick(c.trova(QStringLiteral("optLivello0")), Qt::LeftButton);

    // Escape cancels: nothing starts.
    ScreenSeen seen = whileModal([&] { c.clicRipasso(); },
                                 [](QWidget *w) {
                                     if (attiva(w))
                                         tasto(Qt::Key_Escape);
                                 });
    QVERIFY(seen.opened);
    QVERIFY(!seen.stillOpenAfterClose);
    QVERIFY(!c.aperta());
    QVERIFY(c.f.messages.texts.isEmpty());

    QStringList giro;
    QStringList senzaNome;
    QString scelto;
    QStringList segnato; // the list's choice once the name is typed
    seen = whileModal([&] { c.clicRipasso(); },
                      [&](QWidget *w) {
                          if (!attiva(w))
                              return;
                          // The list starts on its first name; Down picks the next. The focus stays on the list.
                          tasto(Qt::Key_Down);
                          scelto = in<QLineEdit>(w, "txtNome")->text();
                          // Once round the controls with Tab: each one named for a screen reader.
                          for (int i = 0; i < 8; ++i) {
                              QWidget *fuoco = QApplication::focusWidget();
                              giro << fuoco->objectName();
                              if (QAccessible::queryAccessibleInterface(fuoco)->text(QAccessible::Name).isEmpty())
                                  senzaNome << fuoco->objectName();
                              tasto(Qt::Key_Tab);
                          }
                          // The name typed instead.
                          tasto(Qt::Key_Tab);
                          in<QLineEdit>(w, "txtNome")->selectAll();
                          QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("anna"));
                          for (QListWidgetItem *voce : in<QListWidget>(w, "lstAlunni")->selectedItems())
                              segnato << voce->text();
                          // Level 2 with Space, then back to level 1, and Enter confirms.
                          tasto(Qt::Key_Tab);
                          tasto(Qt::Key_Tab);
                          tasto(Qt::Key_Space);
                          tasto(Qt::Key_Backtab);
                          tasto(Qt::Key_Space);
                          tasto(Qt::Key_Return);
                      });
    QCOMPARE(giro,
             (QStringList{"lstAlunni", "txtNome", "optLivello0", "optLivello1", "optLivello2", "optLivello3",
                          "cmdInizia", "cmdAnnulla"}));
    QVERIFY2(senzaNome.isEmpty(), qPrintable(senzaNome.join(QLatin1Char(' '))));
    QCOMPARE(scelto, QStringLiteral("Bruno"));
    QCOMPARE(segnato, QStringList{QStringLiteral("Anna")});
    QVERIFY(!seen.stillOpenAfterClose);

    // The objective stays the main screen's; Anna's due facts come first.
    QCOMPARE(c.f.sessione.config.obiettivo, 2);
    QCOMPARE(c.f.sessione.config.livello, 1);
    QVERIFY(c.aperta());
    QCOMPARE(termini(c.f.sessione.stato), qMakePair(3, 4));
    QCOMPARE(c.f.sessione.alunnoRipasso, QStringLiteral("Anna"));
}

QTEST_MAIN(TestRipasso)
#include "test_frmripasso.moc"
