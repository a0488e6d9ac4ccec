#pragma once

#include <QDateTime>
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
    // The wall clock's date and time, local time: when a practice took place,
    // for the class register.
    virtual QDateTime currentDateTime() const = 0;
};

class SystemClock : public Clock
{
public:
    SystemClock();
    double secondsSinceMidnight() const override;
    double monotonicSeconds() const override;
    QString shortDate() const override;
    QString shortDateTime() const override;
    QDateTime currentDateTime() const override;

private:
    QElapsedTimer m_monotonic;
};
