/*
 * Moves the test clock's three readings together by one step.
 */
#include "platform/testdoubles/manualclock.h"

#include <cmath>

void ManualClock::advance(double seconds)
{
    constexpr double day = 86400.0;
    m_monotonic += seconds;
    m_dateTime = m_dateTime.addMSecs(qint64(std::llround(seconds * 1000.0)));
    // fmod keeps the sign of its first operand, so a reading of 100 moved by -200 gives -100 and
    // becomes 86300.
    m_seconds = std::fmod(m_seconds + seconds, day);
    if (m_seconds < 0)
        m_seconds += day;
}
