/*
 * Gives chosen widgets their own accessible interfaces through a factory installed once in Qt. A
 * widget gets one either because presentaCome stored a role property on it, or because it is a
 * SelectionButton, ClickLabel or Annunciatore. Every interface made here also derives from
 * Propria, so rinnova can tell Qt's interfaces from these and drop only Qt's. Pressable controls
 * route the accessible press through the same code as a click, and only while potrebbeAgire allows
 * it. Annunciatore queues texts in annuncia and joins them in a deferred invia, which waits for
 * its window to be active or for a timeout, then re-shows itself and sends the accessibility
 * events.
 */
#include "widgets/accessibilita.h"

#include "widgets/forme.h"
#include "widgets/selectionbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>

namespace {

// Name of the dynamic property that holds a Ruolo as an int; presentaCome writes it and fabbrica
// reads it.
const char *const proprietaRuolo = "_accessibilita_ruolo";

// The interfaces made here, told apart from those Qt makes by itself.
class Propria
{
public:
    // The virtual destructor makes Propria polymorphic, which the dynamic_cast in rinnova needs.
    virtual ~Propria() = default;
};

// A control with no children of its own to expose.
class SenzaFigli : public QAccessibleWidget, public Propria
{
public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

class Decorazione : public SenzaFigli
{
public:
    explicit Decorazione(QWidget *w)
        : SenzaFigli(w, QAccessible::Client)
    { }
    // Empty for every kind of text, so nothing is spoken for it.
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State s = SenzaFigli::state();
        // Both focus flags are cleared even if the widget holds focus, so a decoration is never
        // reported as the focused control.
        s.focusable = false;
        s.focused = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
    // Ignores any action, matching the empty action list.
    void doAction(const QString &) override { }
};

class TestoUnico : public SenzaFigli
{
public:
    explicit TestoUnico(QWidget *w)
        : SenzaFigli(w, QAccessible::StaticText)
    { }
    QAccessible::Role role() const override
    {
        // Decided at each query, so naming the panel later turns it from filler into text without
        // making a new interface.
        return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : SenzaFigli::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

class Immagine : public QAccessibleWidget, public Propria
{
public:
    explicit Immagine(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Graphic)
    { }
};

class Sovrapposto : public QAccessibleWidget, public Propria
{
public:
    explicit Sovrapposto(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Pane)
    { }
    // A switched-off stacked panel counts as covered; every child query below then reports no
    // children.
    bool coperto() const { return !widget()->isEnabled(); }
    int childCount() const override { return coperto() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int i) const override { return coperto() ? nullptr : QAccessibleWidget::child(i); }
    int indexOfChild(const QAccessibleInterface *figlio) const override
    {
        return coperto() ? -1 : QAccessibleWidget::indexOfChild(figlio);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return coperto() ? nullptr : QAccessibleWidget::childAt(x, y);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only the reported state changes; the widget itself may still be shown on screen.
        if (coperto())
            s.invisible = true;
        return s;
    }
};

class Finestra : public QAccessibleWidget, public Propria
{
public:
    explicit Finestra(QWidget *w)
        : QAccessibleWidget(w, QAccessible::Window)
    { }
};

class VoceElenco : public SenzaFigli
{
public:
    explicit VoceElenco(QWidget *w)
        : SenzaFigli(w, QAccessible::ListItem)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return SenzaFigli::text(t);
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        // A non-label widget with no accessible name gets an empty name, which Elenco then leaves
        // out of the list.
        const auto *etichetta = qobject_cast<const QLabel *>(widget());
        return etichetta ? etichetta->text().simplified() : QString();
    }
    QStringList actionNames() const override { return {}; }
};

// Only the lines that say something: an empty line of the report would be
// read as a blank item.
class Elenco : public QAccessibleWidget, public Propria
{
public:
    explicit Elenco(QWidget *w)
        : QAccessibleWidget(w, QAccessible::List)
    { }
    // Built anew on every call, so counts and indexes always follow the current visibility and
    // texts; a hidden child, or one whose name is blank, shifts the indexes of those after it.
    QList<QWidget *> voci() const
    {
        QList<QWidget *> trovate;
        for (QObject *figlio : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(figlio);
            if (!w || w->isHidden())
                continue;
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
            if (i && !i->text(QAccessible::Name).trimmed().isEmpty())
                trovate << w;
        }
        return trovate;
    }
    int childCount() const override { return int(voci().size()); }
    QAccessibleInterface *child(int i) const override
    {
        const QList<QWidget *> v = voci();
        // Out-of-range indexes, negative ones included, give nullptr.
        return i >= 0 && i < v.size() ? QAccessible::queryAccessibleInterface(v.at(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *figlio) const override
    {
        // A null child, or one whose object is not a listed line, gives -1.
        return figlio ? int(voci().indexOf(qobject_cast<QWidget *>(figlio->object()))) : -1;
    }
};

QString senzaAcceleratore(QString testo)
{
    // Drops every ampersand: "&Stampa" becomes "Stampa".
    return testo.remove(QLatin1Char('&'));
}

// The accessible press does what a click of the mouse does, through the same
// code, and is offered only while a click could act.
class Premibile : public QAccessibleWidget, public Propria
{
public:
    Premibile(QWidget *w, QAccessible::Role ruolo)
        : QAccessibleWidget(w, ruolo)
    { }

    QStringList actionNames() const override
    {
        QStringList nomi = QAccessibleWidget::actionNames();
        // The press action goes first in the list, and only while a click could act.
        if (accessibilita::potrebbeAgire(widget()))
            nomi.prepend(pressAction());
        return nomi;
    }
    void doAction(const QString &nome) override
    {
        if (nome != pressAction()) {
            QAccessibleWidget::doAction(nome);
            return;
        }
        // Checked again at invocation, because the control may have been disabled or covered since
        // the actions were listed.
        if (accessibilita::potrebbeAgire(widget()))
            premi();
    }
    QStringList keyBindingsForAction(const QString &nome) const override
    {
        // Space is reported for the press whether or not it can act right now.
        if (nome == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(nome);
    }

protected:
    // Each subclass supplies the click path of its own control.
    virtual void premi() = 0;
};

class PulsanteSelezione : public Premibile
{
public:
    explicit PulsanteSelezione(SelectionButton *b)
        : Premibile(b, QAccessible::Button)
    { }
    SelectionButton *pulsante() const { return static_cast<SelectionButton *>(widget()); }
    const SelectionGroup *gruppo() const { return pulsante()->group(); }
    // Read as a radio button only when the button has a group and that group shows markers.
    bool opzione() const { return gruppo() && gruppo()->hasMarkers(); }

    QAccessible::Role role() const override { return opzione() ? QAccessible::RadioButton : QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString nome = widget()->accessibleName();
            // With no accessible name, the name is the button text without accelerator marks.
            return nome.isEmpty() ? senzaAcceleratore(pulsante()->text()) : nome;
        }
        return Premibile::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = Premibile::state();
        if (opzione()) {
            s.checkable = true;
            // Checked when the group's chosen index equals this button's index.
            s.checked = gruppo()->chosen() == pulsante()->index();
        }
        return s;
    }

    // Qt labels a control inside a frame with the frame's caption, and Orca
    // then says the group before each choice, on every Tab; the frame is read
    // as the focus enters it, which is once.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto tutte = Premibile::relations(match);
        const QObject *cornice = widget()->parentWidget();
        // Only Label relations that come from the direct parent widget are removed; other
        // relations, and labels from other widgets, stay.
        tutte.removeIf([cornice](const auto &r) {
            return (r.second & QAccessible::Label) && r.first && r.first->object() == cornice;
        });
        return tutte;
    }

protected:
    // Goes through the same pressAndRelease that the button's own handling uses.
    void premi() override { pulsante()->pressAndRelease(); }
};

class EtichettaCliccabile : public Premibile
{
public:
    explicit EtichettaCliccabile(ClickLabel *l)
        : Premibile(l, QAccessible::Button)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString nome = widget()->accessibleName();
            // Falls back to the label's text with surrounding spaces trimmed.
            return nome.isEmpty() ? static_cast<ClickLabel *>(widget())->text().trimmed() : nome;
        }
        return Premibile::text(t);
    }

protected:
    void premi() override { static_cast<ClickLabel *>(widget())->activate(); }
};

class Notifica : public SenzaFigli
{
public:
    explicit Notifica(Annunciatore *a)
        : SenzaFigli(a, QAccessible::Notification)
    { }
    QString text(QAccessible::Text t) const override
    {
        // The name is the last announced text; every other kind of text is empty.
        return t == QAccessible::Name ? static_cast<Annunciatore *>(widget())->testo() : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = SenzaFigli::state();
        // Never focusable, so the notification cannot take focus from the control the user is on.
        s.focusable = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface *fabbrica(const QString &classe, QObject *oggetto)
{
    // Returning nullptr for non-widgets, and at the end, leaves Qt to build its own interface.
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w)
        return nullptr;
    const QVariant ruolo = w->property(proprietaRuolo);
    // The role property wins over the class name: a SelectionButton marked Decorazione gets a
    // Decorazione. An int outside the enum falls through to the class checks.
    if (ruolo.isValid()) {
        switch (accessibilita::Ruolo(ruolo.toInt())) {
        case accessibilita::Ruolo::Decorazione: return new Decorazione(w);
        case accessibilita::Ruolo::TestoUnico: return new TestoUnico(w);
        case accessibilita::Ruolo::Immagine: return new Immagine(w);
        case accessibilita::Ruolo::Sovrapposto: return new Sovrapposto(w);
        case accessibilita::Ruolo::Finestra: return new Finestra(w);
        case accessibilita::Ruolo::Elenco: return new Elenco(w);
        case accessibilita::Ruolo::VoceElenco: return new VoceElenco(w);
        }
    }
    if (classe == QLatin1String("SelectionButton"))
        return new PulsanteSelezione(static_cast<SelectionButton *>(w));
    if (classe == QLatin1String("ClickLabel"))
        return new EtichettaCliccabile(static_cast<ClickLabel *>(w));
    if (classe == QLatin1String("Annunciatore"))
        return new Notifica(static_cast<Annunciatore *>(w));
    return nullptr;
}

} // namespace

namespace accessibilita {

void installa()
{
    // The lambda runs once, on the first call, so the factory is installed a single time however
    // many constructors call this.
    static const bool installata = [] {
        QAccessible::installFactory(fabbrica);
        return true;
    }();
    Q_UNUSED(installata);
}

void rinnova(QObject *oggetto)
{
    QAccessibleInterface *interfaccia = QAccessible::queryAccessibleInterface(oggetto);
    // Interfaces made here are kept; only one Qt made, for example while the object was still
    // being built, is deleted so the next query goes through fabbrica.
    if (interfaccia && !dynamic_cast<Propria *>(interfaccia))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interfaccia));
}

void presentaCome(QWidget *controllo, Ruolo ruolo)
{
    installa();
    controllo->setProperty(proprietaRuolo, int(ruolo));
    // A decoration also leaves the Tab order, so it can never receive focus.
    if (ruolo == Ruolo::Decorazione)
        controllo->setFocusPolicy(Qt::NoFocus);
    // An interface made before the role was known reads the control as Qt would.
    if (QAccessibleInterface *interfaccia = QAccessible::queryAccessibleInterface(controllo))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interfaccia));
}

void segnalaCambioScelta(QWidget *pulsante)
{
    // Only the checked flag is set, marking which part of the state changed, not its new value.
    QAccessible::State cambiato;
    cambiato.checked = true;
    QAccessibleStateChangeEvent evento(pulsante, cambiato);
    QAccessible::updateAccessibility(&evento);
}

bool potrebbeAgire(const QWidget *controllo)
{
    // A disabled or hidden control cannot act.
    if (!controllo->isEnabled() || !controllo->isVisible())
        return false;
    const QWidget *modale = QApplication::activeModalWidget();
    // With a modal screen open, only controls in that modal's own window can act; with none open,
    // any enabled and visible control can.
    return !modale || modale == controllo->window();
}

void menuConF10(QMainWindow *finestra)
{
    // The shortcut is a child of the window, so it is destroyed with it.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), finestra);
    QObject::connect(f10, &QShortcut::activated, finestra, [finestra] {
        // The menu bar takes the keyboard when Alt goes down and comes up with
        // nothing in between; F10 goes the same way, so Left, Right, Enter and
        // Escape then work as they do after Alt, and the focus comes back.
        // (An Alt key event reports the Alt modifier flipped: the press is
        // built without it to read as Alt held down, the release with it.)
        QKeyEvent giu(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(finestra, &giu);
        QKeyEvent su(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(finestra, &su);
    });
}

} // namespace accessibilita

// Installs the factory before anything can query this widget, so its interface comes out as a
// Notifica.
Annunciatore::Annunciatore(QWidget *parent)
    : QWidget(parent)
{
    accessibilita::installa();
    setObjectName(QStringLiteral("annunci"));
    // Invisible to the mouse, unpainted, one pixel in the parent's corner and lowered behind its
    // siblings, so it never gets in the way.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    lower();
    // Shown for the first time with the first text: shown with its window, it
    // would be an empty notification.
    hide();
    // Drops any interface made during construction, for instance by setObjectName, that does not
    // come from this file.
    accessibilita::rinnova(this);
}

void Annunciatore::paintEvent(QPaintEvent *) { }

void Annunciatore::annuncia(const QString &testo, const QObject *fonte)
{
    // Only the first queued entry from the same source is replaced or withdrawn; a null source
    // never matches, so each of its non-empty texts is appended.
    bool sostituito = false;
    if (fonte) {
        for (int i = 0; i < m_coda.size(); ++i) {
            if (m_coda.at(i).first != fonte)
                continue;
            if (testo.isEmpty())
                m_coda.removeAt(i);
            else
                m_coda[i].second = testo;
            sostituito = true;
            break;
        }
    }
    if (!sostituito && !testo.isEmpty())
        m_coda.append({fonte, testo});
    // One deferred invia per batch: the zero-delay timer fires after the current event is handled,
    // so every text queued meanwhile is read together.
    if (!m_inAttesa && !m_coda.isEmpty()) {
        m_inAttesa = true;
        QTimer::singleShot(0, this, &Annunciatore::invia);
    }
}

bool Annunciatore::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only while waiting, to the first activation, and stops filtering at once.
    if (watched == window() && event->type() == QEvent::WindowActivate && m_attesaFinestra) {
        m_attesaFinestra = false;
        window()->removeEventFilter(this);
        // The focus goes to its control after the activation.
        QTimer::singleShot(0, this, &Annunciatore::invia);
    }
    return QWidget::eventFilter(watched, event);
}

void Annunciatore::invia()
{
    // While waiting for the window, a call does nothing; the activation or the timeout calls invia
    // again.
    if (m_attesaFinestra)
        return;
    // A window that never comes to the front (another one keeps the
    // keyboard) still says its texts, a little later.
    constexpr int attesaMassima = 1500;
    QWidget *finestra = window();
    // An inactive window is waited for once; m_attesaScaduta lets the call made by the timeout
    // through even if the window is still inactive.
    if (!finestra->isActiveWindow() && !m_attesaScaduta) {
        m_attesaFinestra = true;
        finestra->installEventFilter(this);
        QTimer::singleShot(attesaMassima, this, [this] {
            // If the activation came first the wait is already over, and the timer does nothing.
            if (!m_attesaFinestra)
                return;
            m_attesaFinestra = false;
            m_attesaScaduta = true;
            window()->removeEventFilter(this);
            invia();
        });
        return;
    }
    // Both flags are reset so that the next batch waits for the window again.
    m_attesaScaduta = false;
    m_inAttesa = false;
    QString testo;
    for (const auto &pezzo : std::as_const(m_coda)) {
        if (!testo.isEmpty()) {
            // A question already ends its sentence.
            const bool chiusa = testo.endsWith(QLatin1Char('?')) || testo.endsWith(QLatin1Char('.'));
            // "Esatto" then "Bravo" gives "Esatto. Bravo"; "Quanto fa?" then "Riprova" gives
            // "Quanto fa? Riprova".
            testo += chiusa ? QStringLiteral(" ") : QStringLiteral(". ");
        }
        testo += pezzo.second.trimmed();
    }
    m_coda.clear();
    // Withdrawals may leave nothing to say; m_inAttesa is already reset, so a later annuncia
    // schedules again.
    if (testo.isEmpty())
        return;
    // A screen reader speaks a notification as it shows: shown anew for every text.
    hide();
    m_testo = testo;
    QAccessibleEvent nome(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nome);
    show();
    QAccessibleEvent avviso(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&avviso);
    // Carries the joined text exactly as it was announced.
    Q_EMIT annunciato(m_testo);
}
