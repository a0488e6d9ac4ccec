// The password door of the register: the first choice, then the right one,
// and wrong ones refused with a wait that grows on the clock.

#include "classe.h"

#include "platform/testdoubles/manualclock.h"
#include "registro/controllopassword.h"
#include "registro/dlgpassword.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Types into the fields of the dialog and presses "Apri"; true when it let the teacher in.
bool prova(DlgPassword &porta, const QString &password, const QString &ripetuta = QString())
{
    auto *campo = porta.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
    campo->clear();
    QTest::keyClicks(campo, password);
    if (auto *seconda = porta.findChild<QLineEdit *>(QStringLiteral("txtRipetuta"))) {
        seconda->clear();
        QTest::keyClicks(seconda, ripetuta);
    }
    QTest::mouseClick(porta.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return porta.result() == QDialog::Accepted;
}
} // namespace

class TestDlgPassword : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstChoiceThenCheckWithGrowingWait();
};

void TestDlgPassword::firstChoiceThenCheckWithGrowingWait()
{
    Classe classe;
    ManualClock clock;
    ControlloPassword controllo(*classe.registro, clock);
    const QString segreta = QStringLiteral("Gatto-Nero7");

    {
        DlgPassword porta(controllo);
        porta.show();
        for (QLineEdit *campo : porta.findChildren<QLineEdit *>())
            QCOMPARE(campo->echoMode(), QLineEdit::Password);
        QVERIFY(porta.findChild<QLineEdit *>(QStringLiteral("txtRipetuta")));

        QVERIFY(!prova(porta, QString(), QString()));
        QCOMPARE(porta.messaggio(), QStringLiteral("Scrivi la password."));
        QVERIFY(!prova(porta, segreta, segreta + QLatin1Char('x')));
        QCOMPARE(porta.messaggio(), QStringLiteral("Le due password scritte non sono uguali: scrivile di nuovo."));
        QVERIFY(!classe.registro->haPassword());
        QVERIFY(prova(porta, segreta, segreta));
        QVERIFY(classe.registro->haPassword());
    }

    // The clear password is nowhere in the register's files, in either encoding.
    QDirIterator file(classe.cartella.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int letti = 0;
    while (file.hasNext()) {
        const QByteArray byte = contenuto(file.next());
        ++letti;
        QVERIFY2(!byte.contains(segreta.toUtf8()), qPrintable(file.filePath()));
        QVERIFY2(!byte.contains(QByteArray(reinterpret_cast<const char *>(segreta.utf16()), segreta.size() * 2)),
                 qPrintable(file.filePath()));
    }
    QVERIFY(letti > 0);

    DlgPassword porta(controllo);
    porta.show();
    QVERIFY(!porta.findChild<QLineEdit *>(QStringLiteral("txtRipetuta")));
    // The first two wrong tries are free; the third makes the next wait 1 s, the fourth 2 s.
    QVERIFY(!prova(porta, QStringLiteral("cane")));
    QCOMPARE(porta.messaggio(), QStringLiteral("La password non è giusta."));
    QVERIFY(!prova(porta, QStringLiteral("gatto")));
    QCOMPARE(porta.messaggio(), QStringLiteral("La password non è giusta."));
    QVERIFY(!prova(porta, QStringLiteral("topo")));
    QCOMPARE(porta.messaggio(), QStringLiteral("La password non è giusta. Puoi riprovare tra 1 secondo."));
    // Even the right password waits its turn.
    QVERIFY(!prova(porta, segreta));
    QCOMPARE(porta.messaggio(), QStringLiteral("Aspetta ancora prima di riprovare. Puoi riprovare tra 1 secondo."));
    {
        // Closing the door and opening it again does not reset the wait.
        DlgPassword altra(controllo);
        altra.show();
        QVERIFY(!prova(altra, segreta));
    }
    clock.advance(1.0);
    QVERIFY(!prova(porta, QStringLiteral("pesce")));
    QCOMPARE(porta.messaggio(), QStringLiteral("La password non è giusta. Puoi riprovare tra 2 secondi."));
    clock.advance(1.0);
    QVERIFY(!prova(porta, segreta));
    clock.advance(1.0);
    QVERIFY(prova(porta, segreta));
    QCOMPARE(controllo.errori(), 0);
}

QTEST_MAIN(TestDlgPassword)
#include "test_dlgpassword.moc"
