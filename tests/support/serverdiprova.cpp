/*
 * Picks the test's display from TRAINER_SERVER and owns at most one fixture for it, weston or
 * Xvfb. Each accessor asks whichever fixture exists, so with none the run is offscreen. The
 * constructor registers the object in a file-wide pointer that corrente() returns and the
 * destructor clears. avvia() runs before the QApplication and ferma() after it.
 */
#include "support/serverdiprova.h"

#include "support/westonfixture.h"
#include "support/xvfbfixture.h"

namespace {
ServerDiProva *questo = nullptr;
}

ServerDiProva::ServerDiProva()
    : m_nome(qEnvironmentVariable("TRAINER_SERVER"))
{
    questo = this;
}

ServerDiProva::~ServerDiProva()
{
    questo = nullptr;
}

ServerDiProva *ServerDiProva::corrente()
{
    return questo;
}

QSize ServerDiProva::schermo() const
{
    if (m_weston)
        return WestonFixture::outputSize();
    if (m_xvfb)
        return XvfbFixture::screenSize();
    return QSize();
}

void ServerDiProva::avvia()
{
    if (m_nome == QLatin1String("weston")) {
        m_mancante = WestonFixture::unavailableReason();
        if (m_mancante.isEmpty()) {
            m_weston = std::make_unique<WestonFixture>();
            if (!m_weston->start())
                m_mancante = m_weston->error();
        }
    } else if (m_nome == QLatin1String("xvfb")) {
        m_mancante = XvfbFixture::unavailableReason();
        if (m_mancante.isEmpty()) {
            m_xvfb = std::make_unique<XvfbFixture>();
            if (!m_xvfb->start())
                m_mancante = m_xvfb->error();
        }
    } else if (!m_nome.isEmpty()) {
        m_mancante = QStringLiteral("no display server called %1").arg(m_nome);
    }
    // Resetting runs the fixture's destructor, which stops whatever it had started. Offscreen also
    // replaces any QT_QPA_PLATFORM that a half-finished start had already set.
    if (!m_mancante.isEmpty()) {
        // Only so the tests can say why they skip or fail.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_weston.reset();
        m_xvfb.reset();
    }
}

bool ServerDiProva::ferma()
{
    if (m_weston)
        return m_weston->stop();
    if (m_xvfb)
        return m_xvfb->stop();
    // Nothing was started, or the run is offscreen, and that counts as a clean end.
    return true;
}

QString ServerDiProva::errore() const
{
    if (m_weston)
        return m_weston->error();
    if (m_xvfb)
        return m_xvfb->error();
    return QString();
}
