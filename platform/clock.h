#pragma once

#include <QString>

// The program reads the time only through this seam, so tests can script it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with fraction.
    virtual double secondsSinceMidnight() const = 0;
    // Current date, and date with time, in the system's regional short format.
    virtual QString shortDate() const = 0;
    virtual QString shortDateTime() const = 0;
};

class SystemClock : public Clock
{
public:
    double secondsSinceMidnight() const override;
    QString shortDate() const override;
    QString shortDateTime() const override;
};

// A clock that stands still until a test moves it.
class ManualClock : public Clock
{
public:
    explicit ManualClock(double seconds = 36000.0) : m_seconds(seconds) {}
    double secondsSinceMidnight() const override { return m_seconds; }
    QString shortDate() const override { return m_date; }
    QString shortDateTime() const override { return m_date + QLatin1Char(' ') + m_time; }

    void set(double seconds) { m_seconds = seconds; }
    // Moves forward, wrapping at midnight like a wall clock.
    void advance(double seconds);
    void setDateText(const QString &date, const QString &time) { m_date = date; m_time = time; }

private:
    double m_seconds;
    QString m_date = QStringLiteral("12/12/26");
    QString m_time = QStringLiteral("10:00");
};
