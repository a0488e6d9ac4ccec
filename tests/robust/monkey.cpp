#include "monkey.h"

#include "model/configurazione.h"
#include "model/stato.h"
#include "model/testi.h"
#include "practice/frmoperativo.h"
#include "results/frmattestato.h"
#include "results/frmstampaesercizio.h"
#include "shell/frminizio.h"
#include "widgets/selectionbutton.h"
#include "worksheets/frmstampaschede.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const char *const pannelli[] = {"fraAiuto", "fraTastierino", "fraAvviso", "fraIntervento", "fraTastierinoRidotto"};

// Captions that leave a screen or end the program: a child finds them as
// often as any other, but pressing them that often would keep the monkey near
// the main screen, so they are taken one time in twenty.
bool uscita(const QString &caption)
{
    static const QStringList uscite{QStringLiteral("Esci"), QStringLiteral("Esco"), QStringLiteral("E S C I"),
                                    QStringLiteral("FINE SESSIONE"), QStringLiteral("ESCI")};
    return uscite.contains(caption.trimmed());
}

QString nomeDi(const QObject *o)
{
    if (!o)
        return QStringLiteral("<none>");
    const QString name = o->objectName();
    return QString::fromLatin1(o->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char(':') + name);
}

template <typename T> QList<T *> usable(QWidget *window, bool enabledOnly)
{
    QList<T *> result;
    for (T *w : window->findChildren<T *>()) {
        if (w->isVisible() && (!enabledOnly || w->isEnabled()) && w->window() == window && w->width() > 0
            && w->height() > 0)
            result << w;
    }
    return result;
}

// How a finished line of the log ended: 1 right answer, 2 solution shown, 0 still open.
int chiusura(const QString &riga)
{
    const int tempo = int(riga.lastIndexOf(QLatin1String("(s.")));
    if (tempo < 0 || !riga.endsWith(QLatin1Char(')')))
        return 0;
    int i = tempo;
    while (i > 0 && (riga.at(i - 1) == QLatin1Char(' ') || riga.at(i - 1) == QLatin1Char('.')))
        --i;
    return (i > 0 && riga.at(i - 1) == QChar(0x00B0)) ? 2 : 1;
}

const QString alfabeto =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ àèéìòù'-.0123456789ÀÈ€?!/\\\"");

} // namespace

Monkey::Monkey(quint32 seed)
    : m_seed(seed)
    , m_random(seed)
    , m_programRandom(seed * 7919u + 1u)
    , m_services{m_fixture.clock, m_programRandom, m_fixture.printers, m_fixture.messages}
{
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    // Should a modal screen open where no event armed its handler, this finds it.
    // It may fire at any real moment, but it only acts on a modal screen that
    // waits for it, so when it fires changes nothing.
    m_watch.setInterval(20);
    connect(&m_watch, &QTimer::timeout, this, &Monkey::handleModal);
    m_watch.start();
}

Monkey::~Monkey()
{
    qApp->removeEventFilter(this);
    endProgram();
}

bool Monkey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        m_shown[static_cast<QWidget *>(watched)] = ++m_shows;
    return QObject::eventFilter(watched, event);
}

void Monkey::startProgram()
{
    m_fixture.sessione = Sessione{};
    QCoreApplication::setApplicationName(QStringLiteral("MOLTIPLICAZIONI"));
    m_main = new frmInizio(m_fixture.sessione, m_services);
    // The curtains move only on the ticks the monkey fires (runCurtains).
    if (auto *timer = m_main->findChild<QTimer *>(QStringLiteral("TimerTendine")))
        timer->stop();
    m_main->apri();
    QCoreApplication::processEvents();
    count(QStringLiteral("program start"));
    note(QStringLiteral("program started"));
    // Mostly the child waits for the curtains to open before the first click;
    // clicks on them reach nothing.
    if (chance(85))
        runCurtains(-1);
}

// The curtain timer, fired by the monkey: `ticks` ticks, or until the curtains
// are open when negative. How far a tick moves them comes from the scripted
// clock, so a run does not depend on how fast the machine is.
void Monkey::runCurtains(int ticks)
{
    if (ticks == 0 || !m_main || m_main->tendineAperte())
        return;
    auto *timer = m_main->findChild<QTimer *>(QStringLiteral("TimerTendine"));
    if (!timer)
        return;
    const int limit = ticks < 0 ? 100000 : ticks;
    for (int i = 0; i < limit && m_main && !m_main->tendineAperte(); ++i)
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    if (ticks < 0 && m_main && !m_main->tendineAperte())
        fail(QStringLiteral("the curtains do not open"));
    note(QStringLiteral("%1 curtain ticks%2")
             .arg(ticks < 0 ? QStringLiteral("all") : QString::number(ticks))
             .arg(m_main && m_main->tendineAperte() ? QStringLiteral(", open") : QString()));
}

// Whatever is left of a run goes with it; the next run starts from its settings file.
void Monkey::endProgram()
{
    QWidgetList finestre = QApplication::topLevelWidgets();
    std::sort(finestre.begin(), finestre.end(),
              [this](QWidget *a, QWidget *b) { return m_shown.value(a) < m_shown.value(b); });
    QList<QPointer<QWidget>> rimaste;
    for (QWidget *w : std::as_const(finestre)) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            rimaste << w;
    }
    for (const QPointer<QWidget> &w : std::as_const(rimaste))
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_modalsHandled.clear();
    m_front.clear();
    m_lastActive = nullptr;
    m_shown.clear();
}

QString Monkey::run(int events)
{
    m_limit = events;
    startProgram();
    while (m_events < m_limit && m_failure.isEmpty()) {
        oneEvent();
        if (!m_failure.isEmpty())
            break;
        if (!m_main || !m_main->isVisible()) {
            // The program ended: every screen must have gone, the settings written.
            for (QWidget *w : openWindows())
                fail(QStringLiteral("still open after the program end: %1").arg(nomeDi(w)));
            const Configurazione &config = m_fixture.sessione.config;
            QFile file(fileImpostazioni(config));
            if (!file.open(QIODevice::ReadOnly)
                || file.readAll() != testoImpostazioni(config.codiceOperazione, config.gruppoObiettivi))
                fail(QStringLiteral("the settings file does not hold the last values at the program end"));
            count(QStringLiteral("program end"));
            endProgram();
            startProgram();
        }
    }
    return m_failure;
}

QString Monkey::summary() const
{
    QStringList parts;
    QStringList keys = m_reached.keys();
    keys.sort();
    for (const QString &k : std::as_const(keys))
        parts << QStringLiteral("%1 %2").arg(k).arg(m_reached.value(k));
    return QStringLiteral("seed %1, %2 events: %3").arg(m_seed).arg(m_events).arg(parts.join(QStringLiteral(", ")));
}

QByteArray Monkey::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_history.result());
    const StatoEsercitazione &stato = m_fixture.sessione.stato;
    for (const QString &riga : stato.righeOperazioni)
        hash.addData(riga.toUtf8() + '\n');
    hash.addData(QByteArray::number(stato.operazioniEseguite) + ' ' + QByteArray::number(stato.risposteEsatte) + ' '
                 + QByteArray::number(stato.risposteErrate) + ' ' + QByteArray::number(m_events) + '\n');
    for (QWidget *w : openWindows())
        hash.addData(nomeDi(w).toUtf8() + '\n');
    hash.addData(m_failure.toUtf8());
    return hash.result().toHex();
}

void Monkey::note(const QString &what)
{
    m_trace << QStringLiteral("#%1 %2").arg(m_events).arg(what);
    m_history.addData(m_trace.constLast().toUtf8() + '\n');
    if (m_trace.size() > 60)
        m_trace.removeFirst();
}

void Monkey::fail(const QString &what)
{
    if (!m_failure.isEmpty())
        return;
    // The same seed and event count play the same run again, up to this failure.
    m_failure = QStringLiteral("seed %1, event %2: %3\nlast events:\n  %4\nreplay: scripts/monkey %5 %1")
                    .arg(m_seed)
                    .arg(m_events)
                    .arg(what, m_trace.join(QStringLiteral("\n  ")))
                    .arg(m_limit);
}

QList<QWidget *> Monkey::openWindows() const
{
    QList<QWidget *> result;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            result << w;
    }
    // In the order they were shown, never in Qt's own order, which differs from run to run.
    std::sort(result.begin(), result.end(),
              [this](QWidget *a, QWidget *b) { return m_shown.value(a) < m_shown.value(b); });
    return result;
}

// Which window is in front: the last one opened, activated by the program or
// switched to by the child. The offscreen platform does not stack windows, so
// the monkey keeps the order itself.
void Monkey::updateFront()
{
    const QList<QWidget *> open = openWindows();
    QList<QPointer<QWidget>> order;
    for (const QPointer<QWidget> &w : std::as_const(m_front))
        if (w && open.contains(w.data()))
            order << w;
    for (QWidget *w : open)
        if (!order.contains(w))
            order << w;
    QWidget *active = QApplication::activeWindow();
    if (active && active != m_lastActive && order.contains(active)) {
        order.removeAll(active);
        order << active;
    }
    m_lastActive = active;
    m_front = order;
}

void Monkey::bringToFront(QWidget *window)
{
    m_front.removeAll(window);
    m_front << window;
}

QWidget *Monkey::chooseWindow()
{
    updateFront();
    if (m_front.isEmpty())
        return nullptr;
    // A minimized window in front is soon brought back from the task bar.
    QWidget *top = m_front.last();
    if (top->isMinimized() && chance(30)) {
        top->showMaximized();
        note(QStringLiteral("restored %1 from the task bar").arg(nomeDi(top)));
        count(QStringLiteral("restored from the task bar"));
    }
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &w : std::as_const(m_front))
        if (!w->isMinimized())
            windows << w;
    if (windows.isEmpty()) {
        top->showMaximized();
        note(QStringLiteral("restored %1 from the task bar").arg(nomeDi(top)));
        return top;
    }
    if (chance(97))
        return windows.last();
    QWidget *w = windows.at(draw(0, int(windows.size()) - 1));
    bringToFront(w);
    note(QStringLiteral("brought %1 to the front").arg(nomeDi(w)));
    return w;
}

void Monkey::oneEvent()
{
    // Time passes between two events: mostly seconds, now and then hours.
    m_fixture.clock.advance(chance(1) ? draw(600, 6 * 3600) : draw(0, 2000) / 100.0);
    // Curtains still closing move on a little between two events.
    if (m_main && !m_main->tendineAperte())
        runCurtains(draw(0, 3));

    QWidget *window = chooseWindow();
    if (!window) {
        fail(QStringLiteral("no window is open while the program runs"));
        return;
    }
    // A window brought back from the task bar is resized now, and a practice
    // screen presents an operation for its new size: that is not the action's
    // doing, so it happens before the log is taken to compare.
    const QPointer<QWidget> finestra = window;
    QCoreApplication::processEvents();
    if (!finestra)
        return;
    m_before = m_fixture.sessione.stato.righeOperazioni;

    // A modal screen opened by this event is played with and closed from inside its own loop.
    QTimer::singleShot(0, this, &Monkey::handleModal);

    const int r = draw(0, 999);
    Action action;
    if (r < 400)
        action = Action::Selection;
    else if (r < 470)
        action = Action::Push;
    else if (r < 530)
        action = Action::Menu;
    else if (r < 620)
        action = Action::Key;
    else if (r < 660)
        action = Action::Name;
    else if (r < 710)
        action = Action::Resize;
    else if (r < 800)
        action = Action::Point;
    else if (r < 815)
        action = Action::Close;
    else if (r < 835)
        action = Action::Switch;
    else if (r < 840)
        action = Action::Clock;
    else if (r < 845)
        action = Action::Wait;
    else if (r < 847)
        action = Action::ResizeStorm;
    else
        action = Action::RightAnswer;

    // Only the worksheet screen writes the log besides the practice: when it
    // is acted on, and when it opens.
    auto schede = [this] {
        for (QWidget *w : openWindows())
            if (qobject_cast<FrmStampaSchede *>(w))
                return true;
        return false;
    };
    const bool schedePrima = schede();
    count(QStringLiteral("on ") + QString::fromLatin1(window->metaObject()->className())
          + (window == QApplication::activeWindow() ? QStringLiteral(" (active)") : QString()));
    // A switch acts on the window switched to: bringing back a practice screen
    // from the task bar presents an operation whatever window was in front.
    bool worksheetEvent = qobject_cast<FrmStampaSchede *>(window) != nullptr && action != Action::Switch;
    ++m_events;
    act(window, action);
    worksheetEvent = worksheetEvent || (!schedePrima && schede());
    closePopups();
    if (!m_failure.isEmpty())
        return;
    QString broken = checkWorksheetLeftTheLog(worksheetEvent);
    if (broken.isEmpty())
        broken = checkInvariants();
    if (!broken.isEmpty())
        fail(broken);
}

void Monkey::act(QWidget *window, Action action)
{
    switch (action) {
    case Action::Selection: pressSelection(window); break;
    case Action::Push: pressPush(window); break;
    case Action::Menu: pressMenu(window); break;
    case Action::Key: pressKey(window); break;
    case Action::Name: typeName(window); break;
    case Action::Resize: resize(window); break;
    case Action::Point: pointAnywhere(window); break;
    case Action::Close:
        // The main screen's close box ends the program: a child finds it less often than the others.
        if (window == m_main && !chance(25)) {
            pressSelection(window);
            break;
        }
        note(QStringLiteral("close box of %1").arg(nomeDi(window)));
        window->close();
        QCoreApplication::processEvents();
        break;
    case Action::Switch: {
        const QList<QWidget *> windows = openWindows();
        QWidget *other = windows.at(draw(0, int(windows.size()) - 1));
        note(QStringLiteral("switch to %1").arg(nomeDi(other)));
        bringToFront(other);
        if (other->isMinimized())
            other->showMaximized();
        other->raise();
        other->activateWindow();
        QCoreApplication::processEvents();
        break;
    }
    case Action::Clock: {
        const int seconds = draw(3600, 20 * 3600);
        m_fixture.clock.advance(seconds);
        note(QStringLiteral("clock +%1 s").arg(seconds));
        break;
    }
    case Action::Wait:
        // The child waits: curtains still closing open.
        note(QStringLiteral("wait"));
        runCurtains(-1);
        QCoreApplication::processEvents();
        break;
    case Action::ResizeStorm: {
        // The child plays with the window border for a while: on the practice
        // screen every second of it presents a new operation, up to the end of the log.
        const int times = draw(20, 120);
        note(QStringLiteral("%1 resizes of %2, a second apart").arg(times).arg(nomeDi(window)));
        count(QStringLiteral("resize storm"));
        QPointer<QWidget> guard = window;
        for (int i = 0; i < times && guard && guard->isVisible() && m_events < m_limit; ++i) {
            ++m_events;
            m_fixture.clock.advance(1.0);
            if (guard->isMaximized())
                guard->showNormal();
            guard->resize(draw(300, 1400), draw(200, 1000));
            QCoreApplication::processEvents();
            const QString broken = checkInvariants();
            if (!broken.isEmpty()) {
                fail(broken);
                return;
            }
        }
        break;
    }
    case Action::RightAnswer:
        if (!answerRight(window))
            pressSelection(window);
        break;
    }
}

void Monkey::clickAt(QWidget *window, QPoint pos, Qt::MouseButton button)
{
    QWindow *handle = window->windowHandle();
    if (!handle || handle->width() <= 0 || handle->height() <= 0)
        return;
    // The platform window can be smaller than the widget asked for.
    pos.setX(qBound(0, pos.x(), handle->width() - 1));
    pos.setY(qBound(0, pos.y(), handle->height() - 1));
    // Through the window system, as a real click: it reaches whatever lies on
    // top at that point, and nothing while a modal screen blocks the window.
    QTest::mouseClick(handle, button, {}, pos);
}

void Monkey::clickWidget(QWidget *target, Qt::MouseButton button, bool anywhere)
{
    const QPoint local =
        anywhere ? QPoint(draw(0, target->width() - 1), draw(0, target->height() - 1)) : target->rect().center();
    QWidget *window = target->window();
    clickAt(window, target->mapTo(window, local), button);
}

template <typename Button> Button *Monkey::scegli(const QList<Button *> &buttons)
{
    Button *b = buttons.at(draw(0, int(buttons.size()) - 1));
    if (!uscita(b->text()) || chance(5))
        return b;
    QList<Button *> others;
    for (Button *o : buttons)
        if (!uscita(o->text()))
            others << o;
    return others.isEmpty() ? b : others.at(draw(0, int(others.size()) - 1));
}

void Monkey::pressSelection(QWidget *window)
{
    const QList<SelectionButton *> buttons = usable<SelectionButton>(window, chance(90));
    if (buttons.isEmpty()) {
        pointAnywhere(window);
        return;
    }
    SelectionButton *b = scegli(buttons);
    const Qt::MouseButton mouse = chance(70) ? Qt::LeftButton : (chance(50) ? Qt::RightButton : Qt::MiddleButton);
    note(QStringLiteral("press %1 \"%2\" (%3) on %4").arg(nomeDi(b), b->text()).arg(int(mouse)).arg(nomeDi(window)));
    clickWidget(b, mouse, chance(50));
}

void Monkey::pressPush(QWidget *window)
{
    QList<QPushButton *> buttons;
    for (QPushButton *b : usable<QPushButton>(window, true))
        if (!qobject_cast<SelectionButton *>(b))
            buttons << b;
    if (buttons.isEmpty()) {
        pressSelection(window);
        return;
    }
    QPushButton *b = scegli(buttons);
    note(QStringLiteral("click %1 \"%2\" on %3").arg(nomeDi(b), b->text(), nomeDi(window)));
    clickWidget(b, Qt::LeftButton, chance(50));
}

void Monkey::pressMenu(QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    QMenuBar *bar = main ? main->menuBar() : nullptr;
    if (!bar || !bar->isVisible() || bar->actions().isEmpty()) {
        pointAnywhere(window);
        return;
    }
    const QList<QAction *> actions = bar->actions();
    QAction *a = actions.at(draw(0, int(actions.size()) - 1));
    const QRect where = bar->actionGeometry(a);
    if (where.isEmpty()) {
        note(QStringLiteral("menu entry \"%1\" not shown").arg(a->text()));
        return;
    }
    count(QStringLiteral("menu ") + a->text());
    note(QStringLiteral("menu \"%1\"%2 on %3")
             .arg(a->text(), a->isEnabled() ? QString() : QStringLiteral(" (disabled)"), nomeDi(window)));
    clickAt(window, bar->mapTo(window, where.center()), Qt::LeftButton);
}

void Monkey::pressKey(QWidget *window)
{
    static const Qt::Key keys[] = {Qt::Key_0,      Qt::Key_1,         Qt::Key_2,      Qt::Key_3,    Qt::Key_4,
                                   Qt::Key_5,      Qt::Key_6,         Qt::Key_7,      Qt::Key_8,    Qt::Key_9,
                                   Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Space,  Qt::Key_Tab,  Qt::Key_Backtab,
                                   Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Up,
                                   Qt::Key_A,      Qt::Key_F4,        Qt::Key_F10,    Qt::Key_Alt};
    static const std::pair<Qt::Key, char> segni[] = {{Qt::Key_Equal, '='}, {Qt::Key_Less, '<'}, {Qt::Key_Greater, '>'}};
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    if (chance(15)) {
        const auto [key, c] = segni[draw(0, 2)];
        note(QStringLiteral("key '%1' on %2").arg(QLatin1Char(c)).arg(nomeDi(window)));
        QTest::sendKeyEvent(QTest::Click, handle, key, QString(QLatin1Char(c)), Qt::NoModifier);
        return;
    }
    const Qt::Key key = keys[draw(0, int(std::size(keys)) - 1)];
    const Qt::KeyboardModifiers mod = chance(5) ? Qt::AltModifier : (chance(5) ? Qt::ShiftModifier : Qt::NoModifier);
    note(QStringLiteral("key %1 (modifiers %2) on %3").arg(int(key)).arg(int(mod)).arg(nomeDi(window)));
    QTest::keyClick(handle, key, mod);
}

void Monkey::typeName(QWidget *window)
{
    const QList<QLineEdit *> edits = usable<QLineEdit>(window, true);
    if (edits.isEmpty()) {
        pressSelection(window);
        return;
    }
    QLineEdit *edit = edits.at(draw(0, int(edits.size()) - 1));
    QString name;
    const int length = chance(10) ? draw(20, 80) : draw(0, 14);
    for (int i = 0; i < length; ++i)
        name += alfabeto.at(draw(0, int(alfabeto.size()) - 1));
    count(QStringLiteral("name typed"));
    note(QStringLiteral("type \"%1\" into %2").arg(name, nomeDi(edit)));
    QPointer<QLineEdit> guard = edit;
    QPointer<QWidget> finestra = window;
    clickWidget(edit, Qt::LeftButton, true);
    // Character by character as the keyboard sends them, accented letters included.
    for (const QChar c : std::as_const(name)) {
        if (!guard || !guard->isVisible() || !guard->isEnabled())
            break;
        QTest::sendKeyEvent(QTest::Click, guard, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    if (finestra && chance(50) && finestra->windowHandle())
        QTest::keyClick(finestra->windowHandle(), Qt::Key_Return);
}

void Monkey::resize(QWidget *window)
{
    const int kind = draw(0, 99);
    if (kind < 35) {
        const QSize size(draw(120, 1600), draw(90, 1200));
        note(QStringLiteral("resize %1 to %2x%3").arg(nomeDi(window)).arg(size.width()).arg(size.height()));
        if (window->isMaximized())
            window->showNormal();
        window->resize(size);
    } else if (kind < 45) {
        const QSize size(draw(1, 60), draw(1, 60));
        note(QStringLiteral("shrink %1 to %2x%3").arg(nomeDi(window)).arg(size.width()).arg(size.height()));
        if (window->isMaximized())
            window->showNormal();
        window->resize(size);
    } else if (kind < 75) {
        note(QStringLiteral("maximize %1").arg(nomeDi(window)));
        window->showMaximized();
    } else if (kind < 92) {
        note(QStringLiteral("restore %1").arg(nomeDi(window)));
        window->showNormal();
    } else {
        note(QStringLiteral("minimize %1").arg(nomeDi(window)));
        window->showMinimized();
    }
    count(QStringLiteral("resize"));
    QCoreApplication::processEvents();
}

void Monkey::pointAnywhere(QWidget *window)
{
    if (window->width() <= 0 || window->height() <= 0)
        return;
    QPoint pos(draw(0, window->width() - 1), draw(0, window->height() - 1));
    // Points on the exit buttons are taken as rarely as the buttons themselves.
    for (int retry = 0; retry < 3; ++retry) {
        auto *sotto = qobject_cast<QPushButton *>(window->childAt(pos));
        if (!sotto || !uscita(sotto->text()) || chance(20))
            break;
        pos = QPoint(draw(0, window->width() - 1), draw(0, window->height() - 1));
    }
    const Qt::MouseButton mouse = chance(70) ? Qt::LeftButton : Qt::RightButton;
    note(QStringLiteral("click at %1,%2 (%3) on %4 over %5")
             .arg(pos.x())
             .arg(pos.y())
             .arg(int(mouse))
             .arg(nomeDi(window), nomeDi(window->childAt(pos))));
    clickAt(window, pos, mouse);
}

// A pupil who knows the answer: the digits or the sign, then "Verifica", on the real keys.
bool Monkey::answerRight(QWidget *window)
{
    auto *screen = qobject_cast<FrmOperativo *>(window);
    if (!screen)
        return false;
    QWidget *panel = screen->riquadroUsabile();
    if (!panel)
        return false;
    const QString atteso = Trim(m_fixture.sessione.stato.rispostaAttesa);
    QStringList names;
    if (panel->objectName() == QLatin1String("fraTastierino")) {
        for (const QChar c : atteso) {
            if (!c.isDigit())
                return false;
            names << QStringLiteral("Option1_%1").arg(c);
        }
        names << QStringLiteral("Option1_11");
    } else if (panel->objectName() == QLatin1String("fraTastierinoRidotto")) {
        const int k = QStringList{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")}.indexOf(atteso);
        if (k < 0)
            return false;
        names << QStringLiteral("Option5_%1").arg(k) << QStringLiteral("Option5_3");
    } else {
        return false;
    }
    note(QStringLiteral("answer \"%1\" on %2").arg(atteso, nomeDi(window)));
    count(QStringLiteral("right answer tried"));
    for (const QString &name : std::as_const(names)) {
        auto *key = screen->findChild<SelectionButton *>(name);
        if (!key || !key->isVisible() || !key->isEnabled())
            return true;
        clickWidget(key, Qt::LeftButton, false);
        if (!screen)
            return true;
    }
    return true;
}

void Monkey::handleModal()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        // A popup menu (the menu bar's overflow button on a narrow window) runs
        // a loop of its own: the child picks one of its entries or closes it.
        if (m_modalsHandled.contains(popup))
            return;
        m_modalsHandled.insert(popup);
        ++m_events;
        count(QStringLiteral("popup menu"));
        auto *menu = qobject_cast<QMenu *>(popup);
        QList<QAction *> entries;
        if (menu)
            for (QAction *a : menu->actions())
                if (a->isVisible() && !menu->actionGeometry(a).isEmpty())
                    entries << a;
        QPointer<QWidget> guard = popup;
        if (!entries.isEmpty() && chance(60)) {
            QAction *a = entries.at(draw(0, int(entries.size()) - 1));
            note(QStringLiteral("popup entry \"%1\"").arg(a->text()));
            count(QStringLiteral("menu ") + a->text());
            clickAt(popup, menu->actionGeometry(a).center(), Qt::LeftButton);
        } else if (popup->windowHandle()) {
            note(QStringLiteral("ESC on popup %1").arg(nomeDi(popup)));
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        }
        if (guard && guard->isVisible())
            guard->close();
        m_modalsHandled.remove(popup);
        return;
    }
    QWidget *const active = QApplication::activeModalWidget();
    if (!active || m_modalsHandled.contains(active))
        return;
    m_modalsHandled.insert(active);
    QPointer<QWidget> modal = active;
    count(QStringLiteral("modal ") + QString::fromLatin1(modal->metaObject()->className()));
    note(QStringLiteral("modal %1 open").arg(nomeDi(modal)));

    // A few presses, keys and clicks on it while it is open.
    const int plays = draw(0, 4);
    for (int i = 0; i < plays && modal && modal->isVisible() && m_events < m_limit; ++i) {
        ++m_events;
        QTimer::singleShot(0, this, &Monkey::handleModal);
        if (chance(60)) {
            pointAnywhere(modal);
        } else {
            QWindow *handle = modal->windowHandle();
            static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_7, Qt::Key_Left};
            const Qt::Key key = keys[draw(0, int(std::size(keys)) - 1)];
            note(QStringLiteral("key %1 on modal %2").arg(int(key)).arg(nomeDi(modal)));
            if (handle)
                QTest::keyClick(handle, key);
        }
    }
    // Then the child closes it, by its button, ESC or its close box.
    for (int attempt = 0; attempt < 3 && modal && modal->isVisible(); ++attempt) {
        ++m_events;
        const int how = draw(0, 2);
        const QList<QPushButton *> buttons = usable<QPushButton>(modal, true);
        if (how == 0 && !buttons.isEmpty()) {
            note(QStringLiteral("close modal %1 by its button").arg(nomeDi(modal)));
            clickWidget(buttons.at(draw(0, int(buttons.size()) - 1)), Qt::LeftButton, false);
        } else if (how == 1 && modal->windowHandle()) {
            note(QStringLiteral("ESC on modal %1").arg(nomeDi(modal)));
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
        } else {
            note(QStringLiteral("close box of modal %1").arg(nomeDi(modal)));
            modal->close();
            QCoreApplication::processEvents();
        }
    }
    if (modal && modal->isVisible()) {
        fail(QStringLiteral("the modal screen %1 does not close").arg(nomeDi(modal)));
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
            dialog->reject();
        else
            modal->hide();
    }
    // The next modal screen may well be built at the same address.
    m_modalsHandled.remove(active);
}

void Monkey::closePopups()
{
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
        note(QStringLiteral("popup %1 closed").arg(nomeDi(QApplication::activePopupWidget())));
        QApplication::activePopupWidget()->close();
    }
}

// The worksheet screen keeps its sheets apart: nothing it does may touch a
// pupil's practice log.
QString Monkey::checkWorksheetLeftTheLog(bool worksheetEvent) const
{
    if (!worksheetEvent)
        return QString();
    const StatoEsercitazione &stato = m_fixture.sessione.stato;
    for (int i = 0; i <= ultimaRigaLog; ++i) {
        if (stato.righeOperazioni[i] != m_before[i])
            return QStringLiteral("the worksheet screen changed practice line %1").arg(i);
    }
    return QString();
}

QString Monkey::checkInvariants()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return QStringLiteral("a modal screen is left open: %1").arg(nomeDi(modal));
    if (QWidget *popup = QApplication::activePopupWidget())
        return QStringLiteral("a popup is left open: %1").arg(nomeDi(popup));

    const QString log = checkLog();
    if (!log.isEmpty())
        return log;

    // One screen of each kind at most. A certificate outlives the report that
    // opened it, so a report opened again can open a second one: counted, not failed.
    QHash<QString, int> kinds;
    for (QWidget *w : openWindows()) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        if (++kinds[kind] > 1) {
            if (!qobject_cast<FrmAttestato *>(w))
                return QStringLiteral("two %1 screens are open").arg(kind);
            count(QStringLiteral("two certificates open at once"));
        }
        if (qobject_cast<FrmOperativo *>(w)) {
            const QString practice = checkPractice(w);
            if (!practice.isEmpty())
                return practice;
        }
    }
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        count(QStringLiteral("seen ") + it.key());
    return QString();
}

QString Monkey::checkLog()
{
    const StatoEsercitazione &stato = m_fixture.sessione.stato;
    const int n = stato.operazioniEseguite;
    if (n < 0 || n > ultimaRigaLog)
        return QStringLiteral("operazioniEseguite is %1, outside the log").arg(n);
    if (stato.risposteEsatte < 0 || stato.risposteErrate < 0 || stato.risposteEsatte > n)
        return QStringLiteral("counters out of range: %1 right, %2 wrong, %3 presented")
            .arg(stato.risposteEsatte)
            .arg(stato.risposteErrate)
            .arg(n);
    m_reached[QStringLiteral("most operations presented")] =
        qMax(m_reached.value(QStringLiteral("most operations presented")), n);
    int esatte = 0;
    int errate = 0;
    for (int i = 1; i <= n; ++i) {
        const QString &riga = stato.righeOperazioni[i];
        if (riga.isEmpty())
            return QStringLiteral("line %1 of %2 presented operations is empty").arg(i).arg(n);
        errate += int(riga.count(QLatin1String("* ")));
        esatte += chiusura(riga) == 1 ? 1 : 0;
    }
    if (esatte != stato.risposteEsatte || errate != stato.risposteErrate)
        return QStringLiteral("the log holds %1 right and %2 wrong answers, the counters %3 and %4")
            .arg(esatte)
            .arg(errate)
            .arg(stato.risposteEsatte)
            .arg(stato.risposteErrate);
    return QString();
}

QString Monkey::checkPractice(QWidget *screen)
{
    auto *practice = static_cast<FrmOperativo *>(screen);
    QWidget *front = practice->riquadroUsabile();
    int enabled = 0;
    for (const char *name : pannelli) {
        auto *panel = practice->findChild<QFrame *>(QString::fromLatin1(name));
        if (!panel)
            return QStringLiteral("the practice screen has no %1").arg(QString::fromLatin1(name));
        enabled += panel->isEnabled() ? 1 : 0;
    }
    if (enabled != 1 || !front)
        return QStringLiteral("%1 stacked panels enabled, the one in front %2").arg(enabled).arg(nomeDi(front));
    // The pupil can always go on from the panel in front.
    bool way = false;
    for (QPushButton *b : front->findChildren<QPushButton *>())
        way = way || (b->isEnabled() && !b->isHidden());
    if (!way)
        return QStringLiteral("no button can be pressed on %1").arg(nomeDi(front));
    count(QStringLiteral("panel ") + front->objectName());
    return QString();
}
