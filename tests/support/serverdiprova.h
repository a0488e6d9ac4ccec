#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>
#include <cstdio>
#include <memory>

class WestonFixture;
class XvfbFixture;

// The display a GUI test runs on: the offscreen platform ctest sets, or a
// display server of the test's own named in TRAINER_SERVER, "weston" (a
// Wayland compositor) or "xvfb" (an X server with a window manager). There
// the windows get their size from the server after they show, as on a desktop.
class ServerDiProva
{
public:
    ServerDiProva();
    ~ServerDiProva();
    ServerDiProva(const ServerDiProva &) = delete;
    ServerDiProva &operator=(const ServerDiProva &) = delete;

    // The one of this run, made by eseguiTest; nullptr before.
    static ServerDiProva *corrente();

    // "weston", "xvfb", or empty on the offscreen platform.
    QString nome() const { return m_nome; }
    // Why the server named does not run; empty when it runs or none was named.
    QString mancante() const { return m_mancante; }
    // The size of the screen it gives the program.
    QSize schermo() const;

    // Before the application; after it, ends the server by its process id and
    // says whether it ended cleanly.
    void avvia();
    bool ferma();
    QString errore() const;

private:
    QString m_nome;
    QString m_mancante;
    std::unique_ptr<WestonFixture> m_weston;
    std::unique_ptr<XvfbFixture> m_xvfb;
};

// QTEST_MAIN with the display server of TRAINER_SERVER started before the
// application and stopped after it. A server that cannot run leaves the test
// on the offscreen platform: its initTestCase skips, or fails in CI, with
// ServerDiProva::corrente()->mancante().
template <typename T> int eseguiTest(int argc, char *argv[])
{
    ServerDiProva server;
    server.avvia();
    int esito = 0;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        T test;
        esito = QTest::qExec(&test, argc, argv);
    }
    if (!server.ferma()) {
        std::fprintf(stderr, "FAIL!  : stopping the display server: %s\n", qPrintable(server.errore()));
        esito = esito ? esito : 1;
    }
    return esito;
}
