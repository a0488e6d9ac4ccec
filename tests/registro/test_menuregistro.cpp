// The main screen's way into the register: a "Registro" menu only when the
// program keeps one, and the password before the window opens.

#include "classe.h"

#include "registro/dlgpassword.h"
#include "registro/frmregistro.h"
#include "registro/ingresso.h"
#include "registro/modelloclasse.h"
#include "registro/paginaclasse.h"
#include "shell/frminizio.h"
#include "shell/modale.h"
#include "support/fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// Two GUI tests on frmInizio, each built over a Fixture and a Classe, checking when the register's
// menu appears and how its one entry opens the register.
class TestMenuRegistro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menuOpensTheRegisterBehindThePassword();
    void menuComesWithARegisterOpenedLater();
};

// The program opens its register once the main screen is up: the menu follows.
void TestMenuRegistro::menuComesWithARegisterOpenedLater()
{
    Classe classe;
    Fixture fixture;
    // Both tests set the same application name before frmInizio is constructed, so the main screen
    // is built under the same conditions in each.
    QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    frmInizio inizio(fixture.sessione, fixture.services);
    inizio.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&inizio));
    // With no register in the services yet, offriRegistro must add nothing.
    inizio.offriRegistro();
    QVERIFY(!inizio.findChild<QMenu *>(QStringLiteral("mnuRegistro")));

    // Once a register is present, offriRegistro is called twice on purpose: the count of exactly
    // one menu shows a repeated offer does not add a second menu.
    fixture.services.registro = classe.registro.get();
    inizio.offriRegistro();
    inizio.offriRegistro();
    QCOMPARE(inizio.findChildren<QMenu *>(QStringLiteral("mnuRegistro")).size(), 1);
    // The register's menu is appended after the screen's own menus, as the last action of the menu
    // bar.
    QCOMPARE(inizio.menuBar()->actions().constLast()->text(), QStringLiteral("&Registro"));
}

void TestMenuRegistro::menuOpensTheRegisterBehindThePassword()
{
    Classe classe;
    // The password must really be set, or the wrong-password attempt below would prove nothing.
    QVERIFY(classe.registro->impostaPassword(QStringLiteral("maestra")) == Esito::Fatto);
    Fixture fixture;
    fixture.services.registro = classe.registro.get();
    // The opener is assigned after the register and before frmInizio is constructed, so the screen
    // starts with both in its services.
    fixture.services.apriRegistroDiClasse = ingressoRegistro(fixture.services);
    QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    frmInizio inizio(fixture.sessione, fixture.services);
    inizio.apri();
    QVERIFY(QTest::qWaitForWindowExposed(&inizio));

    QStringList voci;
    for (QAction *action : inizio.menuBar()->actions())
        voci << action->text();
    QCOMPARE(voci, (QStringList{"Stampa schede", "Valutazione", "Esemplicazione", "Abaout", "Ripasso", "&Registro"}));
    auto *menu = inizio.findChild<QMenu *>(QStringLiteral("mnuRegistro"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QAction *voce = menu->actions().at(0);
    QCOMPARE(voce->text(), QStringLiteral("Registro di classe"));

    // entra builds the modal handler: type the password, press OK, and if the dialog is still
    // visible (password refused) reject it, so that whileModal always gets back control.
    auto entra = [](const QString &password) {
        return [password](QWidget *w) {
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtPassword")), password);
            QTest::mouseClick(w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (w->isVisible())
                static_cast<QDialog *>(w)->reject();
        };
    };
    // A wrong password leaves the register shut.
    ScreenSeen visto = whileModal(
        [&] {
            voce->trigger();
            // Waiting zero milliseconds lets queued events run, so the dialog opened by the action
            // is shown inside whileModal.
            QTest::qWait(0);
        },
        entra(QStringLiteral("maestro")));
    QCOMPARE(visto.className, QStringLiteral("DlgPassword"));
    // The register window is searched for as a child of the screen, as a child of the application,
    // and then among visible top-level widgets; none of these may hold it after a refusal.
    QVERIFY(!inizio.findChild<FrmRegistro *>() && !qApp->findChild<FrmRegistro *>());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<FrmRegistro *>(w) || !w->isVisible());

    visto = whileModal(
        [&] {
            voce->trigger();
            QTest::qWait(0);
        },
        entra(QStringLiteral("maestra")));
    QCOMPARE(visto.className, QStringLiteral("DlgPassword"));
    // The register opens as a top-level window, so it is found by scanning the top-level widgets
    // for a visible FrmRegistro.
    FrmRegistro *aperto = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *r = qobject_cast<FrmRegistro *>(w); r && r->isVisible())
            aperto = r;
    }
    QVERIFY(aperto);
    QCOMPARE(aperto->windowTitle(), QStringLiteral("Registro di classe"));
    // Four rows, one per pupil of the test class.
    QCOMPARE(aperto->classe()->modello().rowCount(), 4);
    // Closed here so that the window does not outlive the test.
    aperto->close();
}

QTEST_MAIN(TestMenuRegistro)
#include "test_menuregistro.moc"
