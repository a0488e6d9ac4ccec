/*
 * Builds the practice screen's three pop-up panels from labels and buttons placed in twips,
 * turning each panel's choices into its own signals. The help and end panels use a SelectionGroup
 * filled from a key table, and a lambda maps the pressed index to a signal. The intervention panel
 * has a single OK push button. The help and intervention panels also take a physical Enter through
 * premiTastoFisico, whose result tells the window whether the key was handled.
 */
#include "practice/avvisi.h"

#include "practice/progetto.h"
#include "widgets/aspetto.h"
#include "widgets/proportionallayout.h"
#include "widgets/pulsanteok.h"
#include "widgets/selectionbutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <iterator>

using progetto::Tasto;

namespace {
// The first field is the index the lambda below matches: 0 is "No" and 1 is "Sì", with "Sì" 900
// twips lower.
const Tasto tastiAiuto[] = {
    {0, "No", 120, 1155, 5280, 870, 20.25},
    {1, "Sì", 120, 2055, 5280, 870, 20.25},
};

// "VISUALIZZA" is index 0 and "Ricomincia" index 1; they sit 720 twips apart, as tall as each
// button, so the two touch.
const Tasto tastiAvviso[] = {
    {0, "VISUALIZZA", 1008, 1605, 3444, 720, 20.25},
    {1, "Ricomincia", 1008, 2325, 3444, 720, 20.25},
};
} // namespace

PannelloAiuto::PannelloAiuto(QWidget *parent)
    : Riquadro(parent, "fraAiuto")
    , m_domanda(progetto::etichetta(this, "LblAiuto", QStringLiteral("Ti aiuto ?"), 120, 240, 5250, 885, 27.75,
                                    colori::rosso))
    , m_gruppo(new SelectionGroup(this, SelectionGroup::FocusColours))
{
    // The count comes from the table itself, so a row added there needs no other change.
    progetto::creaTasti(m_gruppo, this, "Option3_", tastiAiuto, int(std::size(tastiAiuto)));
    // Any index other than 0 or 1 emits nothing.
    connect(m_gruppo, &SelectionGroup::pressed, this, [this](int indice) {
        if (indice == 1)
            Q_EMIT si();
        else if (indice == 0)
            Q_EMIT no();
    });
}

void PannelloAiuto::chiediDopo(const QString &verdetto)
{
    // With the verdict "Errato" the name becomes "Errato. Ti aiuto ?"; an empty verdict leaves
    // only the question.
    setAccessibleName(verdetto.isEmpty() ? m_domanda->text() : verdetto + QStringLiteral(". ") + m_domanda->text());
}

void PannelloAiuto::focusSuNo()
{
    // The focus starts on button 0, which is "No".
    m_gruppo->button(0)->setFocus(Qt::OtherFocusReason);
}

bool PannelloAiuto::premiTastoFisico(const QKeyEvent &event)
{
    // Enter answers with the choice that has the focus.
    static const TastoFisico tabella[] = {
        {Qt::Key_Return, 0, {conFocus, nessuno}},
        {Qt::Key_Enter, 0, {conFocus, nessuno}},
    };
    // Both Return and Enter go to the focused choice.
    return premiDallaTabella(event, tabella, int(std::size(tabella)), m_gruppo);
}

PannelloIntervento::PannelloIntervento(QWidget *parent)
    : Riquadro(parent, "fraIntervento")
    , m_testo(progetto::etichetta(this, "lblIntervento", QStringLiteral("Ora intevengo io"), 240, 570, 5220, 1095,
                                  27.75, colori::rosso))
    , m_ok(new PulsanteOK(QStringLiteral("OK"), this))
{
    m_ok->setObjectName(QStringLiteral("optOK"));
    placeTwips(m_ok, 1056, 1368, 3330, 945);
    m_ok->setFont(fontArial(20.25));
    // Without auto-default the button never becomes the one a plain Enter presses; Enter reaches
    // it only through premiTastoFisico.
    m_ok->setAutoDefault(false);
    // Paints the OK colour with red text and a raised grey border.
    m_ok->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px outset #a0a0a0; }")
                            .arg(progetto::coloreOK.name(), colori::rosso.name()));
    connect(m_ok, &QPushButton::clicked, this, &PannelloIntervento::ok);
}

QString PannelloIntervento::titolo() const
{
    return m_testo->text();
}

void PannelloIntervento::focusSuOK()
{
    m_ok->setFocus(Qt::OtherFocusReason);
}

bool PannelloIntervento::premiTastoFisico(const QKeyEvent &event)
{
    // Any other key is left for the window to handle.
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    // A hidden or disabled OK leaves Enter unhandled, so the key never acts on a panel the pupil
    // cannot see.
    if (!m_ok->isEnabled() || !m_ok->isVisible())
        return false;
    // click() emits clicked, so Enter runs the same ok() path as the mouse.
    m_ok->click();
    return true;
}

PannelloAvviso::PannelloAvviso(QWidget *parent)
    : Riquadro(parent, "fraAvviso")
    , m_titolo(progetto::etichetta(this, "Label6", QStringLiteral("Esercitazione terminata"), 420, 120, 4590, 480, 18,
                                   colori::rosso))
    , m_gruppo(new SelectionGroup(this, SelectionGroup::FocusColours))
{
    QLabel *label3 = progetto::etichetta(this, "Label3", QStringLiteral("Se ricominci, gli esercizi andranno persi"),
                                         420, 615, 4920, 870, 18, colori::rosso);
    // Word wrap lets the warning break over lines inside its 870-twip height.
    label3->setWordWrap(true);
    progetto::creaTasti(m_gruppo, this, "Option4_", tastiAvviso, int(std::size(tastiAvviso)));
    // Index 0 opens the report and 1 starts over; any other index does nothing.
    connect(m_gruppo, &SelectionGroup::pressed, this, [this](int indice) {
        if (indice == 0)
            Q_EMIT visualizza();
        else if (indice == 1)
            Q_EMIT ricomincia();
    });
}

QString PannelloAvviso::titolo() const
{
    return m_titolo->text();
}
