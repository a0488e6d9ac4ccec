#pragma once

#include <QRandomGenerator>
#include <QVector>

// Uniform numbers in [0, 1). The model asks to "reseed from the clock" at the
// start of every generator; a literal reseed would repeat draws made within one
// clock tick, so the system source is seeded once per run and reseed() is a no-op.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    virtual void reseed() { }
};

class SystemRandom : public RandomSource
{
public:
    SystemRandom();
    explicit SystemRandom(quint32 seed);
    double next() override;

private:
    QRandomGenerator m_generator;
};

// Uniform whole number from low to high inclusive: Int(r * (high - low + 1)) + low.
int drawBetween(RandomSource &random, int low, int high);
