// The parts of the program loaded on first use: each is found beside the
// program and does its work; one that is missing or broken fails with a
// reason, and a page printed without its module fails with a message.

#include "moduli/registro.h"
#include "platform/modulo.h"
#include "platform/modulostampa.h"
#include "platform/portachiavi.h"
#include "platform/qtprinter.h"
#include "platform/registro.h"
#include "platform/testdoubles/recordingmessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test loads the real modules from the MODULI directory, or from a temporary directory made
// to miss or break one.
class TestModuli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registerModuleOpensARegister();
    void printingModulePrintsAPage();
    void brokenModuleFailsWithAReason_data();
    void brokenModuleFailsWithAReason();
    void pageWithoutThePrintingModuleFailsWithAMessage();
};

void TestModuli::registerModuleOpensARegister()
{
    QString errore;
    // Looks the register module's entry point up by name in the MODULI directory and casts it to
    // the entry function type. On failure, errore holds the reason that QVERIFY2 prints.
    auto entrata = reinterpret_cast<EntrataRegistro>(
        entrataModulo(QString::fromLatin1(nomeModuloRegistro), nomeEntrataRegistro, &errore, {QStringLiteral(MODULI)}));
    QVERIFY2(entrata, qPrintable(errore));
    // The entry function hands back the module object, whose methods open registers.
    ModuloRegistro *modulo = entrata();
    QVERIFY(modulo);

    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("registro.sqlite"));
    ApriRegistroServer server;
    // Opening the register at a path in an empty temporary directory creates the SQLite file
    // there.
    std::unique_ptr<Registro> registro = modulo->apriRegistro(percorso, server);
    QVERIFY(registro);
    QCOMPARE(registro->stato(), StatoRegistro::Pronto);
    QVERIFY(registro->utilizzabile());
    QVERIFY(QFile::exists(percorso));
    // Outside a computer lab there is no server's register to open.
    QVERIFY(!server);
    QVERIFY(modulo->portachiavi());
}

void TestModuli::printingModulePrintsAPage()
{
    ModuloStampa stampa({QStringLiteral(MODULI)});
    QVERIFY(stampa.stampanti());
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath(QStringLiteral("pagina.pdf"));
    // The cast assumes the loaded module's provider is a SystemPrinterProvider. Redirecting it to
    // a PDF file lets the test read what was printed.
    static_cast<SystemPrinterProvider *>(stampa.stampanti())->setPdfOutput(pdf);

    RecordingMessages messaggi;
    // The callback draws the page and returns true. printPage succeeds only if no message reaches
    // the user.
    const bool stampata = printPage(stampa, messaggi, nullptr, QStringLiteral("prova.pdf"), [](Printer &p) {
        p.setFontName(findCourier(p.fontNames()));
        p.setFontSize(12);
        p.print(QStringLiteral("7 x 8 = 56"));
        return true;
    });
    QVERIFY(stampata);
    QCOMPARE(messaggi.texts, QStringList());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // "%PDF-" is the header every PDF file starts with, so a real page was written.
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

void TestModuli::brokenModuleFailsWithAReason_data()
{
    // An empty byte array means no module file is written, which gives the "missing" case.
    QTest::addColumn<QByteArray>("contenuto"); // of moltiplicazioni-registro.so; empty: no such file
    QTest::addColumn<QString>("motivo");       // a part of the reason given

    // The printing module is a real library without the register's entry point, so the failure
    // names that symbol.
    QFile stampa(QStringLiteral(MODULI "/moltiplicazioni-stampa.so"));
    QVERIFY(stampa.open(QIODevice::ReadOnly));
    QTest::newRow("missing") << QByteArray() << QStringLiteral("moltiplicazioni-registro.so non si trova in");
    QTest::newRow("not a library") << QByteArray("not a library\n") << QStringLiteral("moltiplicazioni-registro.so");
    QTest::newRow("another module") << stampa.readAll() << QStringLiteral("moltiplicazioniRegistro");
}

void TestModuli::brokenModuleFailsWithAReason()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, motivo);
    QTemporaryDir cartella;
    // With empty content, the directory stays empty and the lookup finds no file at all.
    if (!contenuto.isEmpty()) {
        QFile file(cartella.filePath(QStringLiteral("moltiplicazioni-registro.so")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
    }
    QString errore;
    // Only the temporary directory is searched, so the real modules beside the program cannot be
    // found instead.
    QVERIFY(!entrataModulo(QString::fromLatin1(nomeModuloRegistro), nomeEntrataRegistro, &errore, {cartella.path()}));
    QVERIFY2(errore.contains(motivo), qPrintable(errore));
}

void TestModuli::pageWithoutThePrintingModuleFailsWithAMessage()
{
    QTemporaryDir vuota;
    // An empty directory gives a printing module that cannot load.
    ModuloStampa stampa({vuota.path()});
    RecordingMessages messaggi;
    bool disegnata = false;
    // The failed load also logs a Qt warning starting "Modulo di stampa: ". Ignoring it keeps the
    // output clean, and the test fails if that warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Modulo di stampa: ")));
    const bool stampata = printPage(stampa, messaggi, nullptr, QStringLiteral("prova.pdf"), [&](Printer &p) {
        // The worksheets refuse a printer without Courier with another message.
        disegnata = !findCourier(p.fontNames()).isEmpty();
        p.print(QStringLiteral("7 x 8 = 56"));
        return true;
    });
    QVERIFY(!stampata);
    // The page callback still runs and finds Courier, so the failure comes from the missing module
    // and not from the drawing.
    QVERIFY(disegnata);
    QCOMPARE(messaggi.texts,
             QStringList{QStringLiteral("La stampa non è riuscita: il programma non trova la sua parte che stampa: va "
                                        "installato di nuovo.\nNon hai perso nulla: puoi riprovare quando la stampante "
                                        "è pronta.")});
}

// The printing tests create printers and fonts, so the full application object is used.
QTEST_MAIN(TestModuli)
#include "test_moduli.moc"
