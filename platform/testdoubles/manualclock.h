#pragma once

#include "platform/clock.h"

// A clock that stands still until a test moves it.
class ManualClock : public Clock
{
public:
    explicit ManualClock(double seconds = 36000.0)
        : m_seconds(seconds)
    { }
    double secondsSinceMidnight() const override { return m_seconds; }
    double monotonicSeconds() const override { return m_monotonic; }
    QString shortDate() const override { return m_date; }
    QString shortDateTime() const override { return m_date + QLatin1Char(' ') + m_time; }
    QDateTime currentDateTime() const override { return m_dateTime; }

    // Sets the wall clock only, as daylight saving or a hand on the clock does:
    // no time passes.
    void set(double seconds) { m_seconds = seconds; }
    // Lets time pass: the monotonic reading moves by seconds, the wall clock
    // too, wrapping at midnight, and the date and time with it.
    void advance(double seconds);
    void setDateText(const QString &date, const QString &time)
    {
        m_date = date;
        m_time = time;
    }
    // The date and time currentDateTime() gives; the texts above stay as they are.
    void setDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }

private:
    double m_seconds;
    double m_monotonic = 0;
    QString m_date = QStringLiteral("12/12/26");
    QString m_time = QStringLiteral("10:00");
    QDateTime m_dateTime{QDate(2026, 12, 12), QTime(10, 0)};
};
