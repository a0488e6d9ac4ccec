/*
 * Builds the two on-screen keypads and turns their buttons' indices into signals, leaving the
 * meaning to whoever connects them. Each keypad puts its buttons into one SelectionGroup by index
 * through progetto::creaTasti, and the group's pressed signal reaches premuto, which maps index
 * ranges to signals. The flow drives the keys' states through iniziale, prepara, chiudi and the
 * narrower enabling calls. abilitaTasti keeps the focus on a live key while it switches the
 * others. Physical keys reach the same buttons through a table for each keypad passed to
 * premiDallaTabella.
 */
#include "practice/tastierini.h"

#include "practice/progetto.h"
#include "widgets/selectionbutton.h"

#include <iterator>

using progetto::Tasto;

namespace {

// Command indices follow the digits 0 to 9 in the same group, so the two ranges must not overlap.
constexpr int tastoCancella = 10;
constexpr int tastoVerifica = 11;
constexpr int tastoAvanti = 12;
constexpr int tastoEsco = 13;
constexpr int tastoMostra = 14;

// Mostra shares Avanti's place and size; iniziale hides it.
const Tasto tastiComandi[] = {
    {tastoCancella, "Cancella", 45, 1665, 2775, 690, 21.75}, {tastoVerifica, "Verifica", 2880, 1665, 2775, 690, 21.75},
    {tastoAvanti, "Avanti", 45, 2385, 2775, 690, 21.75},     {tastoEsco, "Esco", 2880, 2385, 2775, 690, 21.75},
    {tastoMostra, "Mostra", 45, 2385, 2775, 690, 21.75},
};

// In the sign keypad, indices 0 to quantiSegni − 1 are the signs, followed by the three commands.
constexpr int quantiSegni = 3;
constexpr int verificaSegno = 3;
constexpr int avantiSegno = 4;
constexpr int escoSegno = 5;

// The relation keys read in words: a speech engine may pass over "<" and ">".
const Tasto tastiRidotti[] = {
    {0, "=", 156, 144, 1755, 900, 36, "uguale"},         {1, "<", 1992, 144, 1755, 900, 36, "minore di"},
    {2, ">", 3795, 144, 1755, 900, 36, "maggiore di"},   {verificaSegno, "Verifica", 156, 1080, 5400, 900, 24},
    {avantiSegno, "Avanti", 156, 1992, 2700, 900, 22.5}, {escoSegno, "Esco", 2856, 1992, 2700, 900, 22.5},
};

constexpr int reazioniTastierini =
    SelectionGroup::FocusColours | SelectionGroup::ReleaseFocusColour | SelectionGroup::EnterToScreen;

// Switches keys 0 to ultimo on or off. The focus moves to its key before the
// others go off: a focused key switched off hands the focus down the chain,
// and a screen reader reads every key it passes ("Verifica, non disponibile").
void abilitaTasti(SelectionGroup *gruppo, int ultimo, bool (*acceso)(int), int fuoco)
{
    // The first pass only switches keys on, so fuoco, which must be a key that acceso keeps on,
    // can take the focus before anything goes off.
    for (int k = 0; k <= ultimo; ++k) {
        if (acceso(k))
            gruppo->button(k)->setEnabled(true);
    }
    gruppo->button(fuoco)->setFocus(Qt::OtherFocusReason);
    for (int k = 0; k <= ultimo; ++k) {
        if (!acceso(k))
            gruppo->button(k)->setEnabled(false);
    }
}

} // namespace

Tastierino::Tastierino(QWidget *parent)
    : Riquadro(parent, "fraTastierino")
    , m_gruppo(new SelectionGroup(this, reazioniTastierini))
{
    // Digits fill two rows of five: for example, c = 7 goes to lefts[2] = 2295 on the second row,
    // at 930.
    const int lefts[] = {45, 1170, 2295, 3420, 4545};
    const char *const cifre[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int c = 0; c <= 9; ++c) {
        const Tasto t{c, cifre[c], lefts[c % 5], c < 5 ? 210 : 930, 1110, 690, 26.25};
        // Each digit is built on its own from a one-element array, with the same name prefix as
        // the command keys.
        progetto::creaTasti(m_gruppo, this, "Option1_", &t, 1);
    }
    progetto::creaTasti(m_gruppo, this, "Option1_", tastiComandi, int(std::size(tastiComandi)));
    connect(m_gruppo, &SelectionGroup::pressed, this, &Tastierino::premuto);
}

void Tastierino::premuto(int indice)
{
    // Index tastoMostra emits nothing: no signal stands for it here.
    if (indice >= 0 && indice <= 9)
        Q_EMIT cifra(indice);
    else if (indice == tastoCancella)
        Q_EMIT cancella();
    else if (indice == tastoVerifica)
        Q_EMIT verifica();
    else if (indice == tastoAvanti)
        Q_EMIT avanti();
    else if (indice == tastoEsco)
        Q_EMIT esci();
}

void Tastierino::iniziale()
{
    // Covers indices 12 to 14 (Avanti, Esco and Mostra); Cancella and Verifica keep whatever state
    // they had.
    for (int k = tastoAvanti; k <= tastoMostra; ++k)
        m_gruppo->button(k)->setEnabled(false);
    m_gruppo->button(tastoMostra)->hide();
}

void Tastierino::prepara()
{
    // Every key from 0 to tastoMostra is visited: the digits come on, all five commands go off
    // (Mostra included), and the focus lands on 0. Cancella and Verifica come back only through
    // abilitaComandi.
    abilitaTasti(
        m_gruppo, tastoMostra, [](int k) { return k <= 9; }, 0);
}

void Tastierino::chiudi()
{
    // Wherever the focus would drift to, the next Enter means "Avanti".
    abilitaTasti(
        m_gruppo, tastoMostra, [](int k) { return k == tastoAvanti || k == tastoEsco; }, tastoAvanti);
}

void Tastierino::abilitaComandi(bool cancellaEVerifica)
{
    m_gruppo->button(tastoCancella)->setEnabled(cancellaEVerifica);
    m_gruppo->button(tastoVerifica)->setEnabled(cancellaEVerifica);
}

bool Tastierino::premiTastoFisico(const QKeyEvent &event)
{
    // Enter presses the focused command; elsewhere it checks the answer, or
    // goes on once it is checked.
    static const TastoFisico tabella[] = {
        {Qt::Key_0, '0', {0, nessuno}},
        {Qt::Key_1, '1', {1, nessuno}},
        {Qt::Key_2, '2', {2, nessuno}},
        {Qt::Key_3, '3', {3, nessuno}},
        {Qt::Key_4, '4', {4, nessuno}},
        {Qt::Key_5, '5', {5, nessuno}},
        {Qt::Key_6, '6', {6, nessuno}},
        {Qt::Key_7, '7', {7, nessuno}},
        {Qt::Key_8, '8', {8, nessuno}},
        {Qt::Key_9, '9', {9, nessuno}},
        {Qt::Key_Backspace, 0, {tastoCancella, nessuno}},
        {Qt::Key_Return, 0, {comandoConFocus, tastoVerifica, tastoAvanti}},
        {Qt::Key_Enter, 0, {comandoConFocus, tastoVerifica, tastoAvanti}},
    };
    // Digits are matched by both key and character, while Backspace and Enter are matched by key
    // alone.
    return premiDallaTabella(event, tabella, int(std::size(tabella)), m_gruppo, tastoCancella);
}

TastierinoRidotto::TastierinoRidotto(QWidget *parent)
    : Riquadro(parent, "fraTastierinoRidotto")
    , m_gruppo(new SelectionGroup(this, reazioniTastierini))
{
    progetto::creaTasti(m_gruppo, this, "Option5_", tastiRidotti, int(std::size(tastiRidotti)));
    connect(m_gruppo, &SelectionGroup::pressed, this, &TastierinoRidotto::premuto);
}

void TastierinoRidotto::premuto(int indice)
{
    // Indices 0 to 2 are passed on unchanged, matching segnoScelto's 0 "=", 1 "<", 2 ">".
    if (indice >= 0 && indice < quantiSegni)
        Q_EMIT segnoScelto(indice);
    else if (indice == verificaSegno)
        Q_EMIT verifica();
    else if (indice == avantiSegno)
        Q_EMIT avanti();
    else if (indice == escoSegno)
        Q_EMIT esci();
}

void TastierinoRidotto::prepara()
{
    // The frame is switched on first, because keys inside a disabled frame stay unusable and could
    // not take the focus that abilitaTasti gives.
    setEnabled(true);
    // The signs come on with the focus on "=", while Verifica, Avanti and Esco stay off until
    // abilitaVerifica or chiudi.
    abilitaTasti(
        m_gruppo, escoSegno, [](int k) { return k < quantiSegni; }, 0);
}

void TastierinoRidotto::chiudi()
{
    // As in Tastierino::chiudi, the focus reaches Avanti before the signs and Verifica go off.
    abilitaTasti(
        m_gruppo, escoSegno, [](int k) { return k == avantiSegno || k == escoSegno; }, avantiSegno);
}

void TastierinoRidotto::abilitaVerifica()
{
    // Only Verifica changes; the signs keep their state.
    m_gruppo->button(verificaSegno)->setEnabled(true);
}

void TastierinoRidotto::focusSulPrimo()
{
    m_gruppo->button(0)->setFocus(Qt::OtherFocusReason);
}

bool TastierinoRidotto::premiTastoFisico(const QKeyEvent &event)
{
    static const TastoFisico tabella[] = {
        {Qt::Key_Equal, '=', {0, nessuno}},
        {Qt::Key_Less, '<', {1, nessuno}},
        {Qt::Key_Greater, '>', {2, nessuno}},
        {Qt::Key_Return, 0, {comandoConFocus, verificaSegno, avantiSegno}},
        {Qt::Key_Enter, 0, {comandoConFocus, verificaSegno, avantiSegno}},
    };
    return premiDallaTabella(event, tabella, int(std::size(tabella)), m_gruppo, quantiSegni);
}
