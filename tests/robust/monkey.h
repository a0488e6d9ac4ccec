#pragma once

// An in-process monkey: from a fixed seed it plays a child at the keyboard and
// mouse of the whole program, pressing buttons and menu entries with any mouse
// button, typing, resizing, switching and closing windows, opening the small
// screens and letting the clock run, and after every event checks what must
// always hold. The program's own random source is seeded too, and nothing
// runs on real time: the monkey moves the clock and fires the curtain timer
// itself, so one seed and one event count always play the same run.

#include "platform/randomsource.h"
#include "platform/services.h"
#include "support/fixture.h"

#include <QCryptographicHash>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class QWidget;
class frmInizio;

class Monkey : public QObject
{
    Q_OBJECT
public:
    explicit Monkey(quint32 seed);
    ~Monkey() override;

    // Plays until `events` events have been sent or an invariant breaks.
    // Empty on success; otherwise what broke, with the last events.
    QString run(int events);

    // What the run reached, to tell whether it went everywhere.
    QHash<QString, int> reached() const { return m_reached; }
    int eventsSent() const { return m_events; }
    QString summary() const;
    // Every event played and the state it left: two runs that played alike give the same.
    QByteArray fingerprint() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Action {
        Selection,
        Push,
        Menu,
        Key,
        Name,
        Resize,
        ResizeStorm,
        Point,
        Close,
        Switch,
        Clock,
        Wait,
        RightAnswer
    };

    void startProgram();
    void endProgram();
    void runCurtains(int ticks);
    void oneEvent();
    void handleModal();
    void closePopups();
    void act(QWidget *window, Action action);

    QWidget *chooseWindow();
    void updateFront();
    void bringToFront(QWidget *window);
    QList<QWidget *> openWindows() const;
    void clickAt(QWidget *window, QPoint pos, Qt::MouseButton button);
    void clickWidget(QWidget *target, Qt::MouseButton button, bool anywhere);
    template <typename Button> Button *scegli(const QList<Button *> &buttons);
    void pressSelection(QWidget *window);
    void pressPush(QWidget *window);
    void pressMenu(QWidget *window);
    void pressKey(QWidget *window);
    void typeName(QWidget *window);
    void resize(QWidget *window);
    void pointAnywhere(QWidget *window);
    bool answerRight(QWidget *window);

    // Invariants, after each event outside any modal screen. Empty when all hold.
    QString checkInvariants();
    QString checkLog();
    QString checkPractice(QWidget *screen);
    QString checkWorksheetLeftTheLog(bool worksheetEvent) const;

    void note(const QString &what);
    void fail(const QString &what);
    int draw(int low, int high) { return drawBetween(m_random, low, high); }
    bool chance(int percent) { return draw(0, 99) < percent; }
    void count(const QString &what) { m_reached[what] += 1; }

    quint32 m_seed;
    SystemRandom m_random;        // the monkey's choices
    SystemRandom m_programRandom; // the program's draws
    Fixture m_fixture;
    Services m_services;
    QPointer<frmInizio> m_main;

    int m_events = 0;
    int m_limit = 0;
    QString m_failure;
    QStringList m_trace;
    QHash<QString, int> m_reached;
    QList<QPointer<QWidget>> m_front; // open windows, the one in front last
    // When each window was last shown: Qt lists its windows in no fixed order.
    QHash<QWidget *, quint64> m_shown;
    quint64 m_shows = 0;
    QCryptographicHash m_history{QCryptographicHash::Sha256};
    QPointer<QWidget> m_lastActive;
    QSet<QWidget *> m_modalsHandled; // being played with now
    QTimer m_watch;

    // The practice log just before the action of the current event.
    std::array<QString, 91> m_before;
};
