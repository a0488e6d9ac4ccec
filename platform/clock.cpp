/*
 * Implements the clock seam on Qt's clocks. The monotonic timer starts in the constructor, so
 * monotonicSeconds counts from when the object was built.
 */
#include "platform/clock.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

SystemClock::SystemClock()
{
    m_monotonic.start();
}

double SystemClock::secondsSinceMidnight() const
{
    // Local milliseconds since midnight over 1000, so 12:00:00.500 gives 43200.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

double SystemClock::monotonicSeconds() const
{
    return m_monotonic.nsecsElapsed() / 1e9;
}

QString SystemClock::shortDate() const
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString SystemClock::shortDateTime() const
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}
