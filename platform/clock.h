#pragma once

#include <QElapsedTimer>
#include <QString>

// The program reads the time only through this seam, so tests can script it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with fraction: the wall clock, which goes back at
    // midnight, moves with daylight saving and can be set by hand.
    virtual double secondsSinceMidnight() const = 0;
    // Seconds from an arbitrary start on a clock that only moves forward with
    // real time, whatever the wall clock does: how long something took is the
    // difference of two of these.
    virtual double monotonicSeconds() const = 0;
    // Current date, and date with time, in the system's regional short format.
    virtual QString shortDate() const = 0;
    virtual QString shortDateTime() const = 0;
};

class SystemClock : public Clock
{
public:
    SystemClock();
    double secondsSinceMidnight() const override;
    double monotonicSeconds() const override;
    QString shortDate() const override;
    QString shortDateTime() const override;

private:
    QElapsedTimer m_monotonic;
};

// A clock that stands still until a test moves it.
class ManualClock : public Clock
{
public:
    explicit ManualClock(double seconds = 36000.0) : m_seconds(seconds) {}
    double secondsSinceMidnight() const override { return m_seconds; }
    double monotonicSeconds() const override { return m_monotonic; }
    QString shortDate() const override { return m_date; }
    QString shortDateTime() const override { return m_date + QLatin1Char(' ') + m_time; }

    // Sets the wall clock only, as daylight saving or a hand on the clock does:
    // no time passes.
    void set(double seconds) { m_seconds = seconds; }
    // Lets time pass: the monotonic reading moves by seconds, the wall clock
    // too, wrapping at midnight.
    void advance(double seconds);
    void setDateText(const QString &date, const QString &time) { m_date = date; m_time = time; }

private:
    double m_seconds;
    double m_monotonic = 0;
    QString m_date = QStringLiteral("12/12/26");
    QString m_time = QStringLiteral("10:00");
};
