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
    virtual void reseed() {}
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

// Returns the given values in order, starting again from the first at the end.
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(QVector<double> values) : m_values(std::move(values)) {}
    void setValues(QVector<double> values) { m_values = std::move(values); m_index = 0; }
    double next() override;
    int drawsTaken() const { return m_taken; }

private:
    QVector<double> m_values;
    int m_index = 0;
    int m_taken = 0;
};

// Uniform whole number from low to high inclusive: Int(r * (high - low + 1)) + low.
int drawBetween(RandomSource &random, int low, int high);
