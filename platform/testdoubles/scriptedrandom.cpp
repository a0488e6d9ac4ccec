/*
 * Cycles through the scripted values, counting every draw, even on an empty script, which gives 0.
 */
#include "platform/testdoubles/scriptedrandom.h"

double ScriptedRandom::next()
{
    ++m_taken;
    if (m_values.isEmpty())
        return 0.0;
    if (m_index >= m_values.size())
        m_index = 0;
    return m_values.at(m_index++);
}
