/*
 * Draws uniform doubles in [0, 1) from Qt's generator, seeded securely or from a fixed seed, and
 * turns them into whole numbers in a range.
 */
#include "platform/randomsource.h"

#include <algorithm>
#include <cmath>

SystemRandom::SystemRandom()
    : m_generator(QRandomGenerator::securelySeeded())
{ }

SystemRandom::SystemRandom(quint32 seed)
    : m_generator(seed)
{ }

double SystemRandom::next()
{
    return m_generator.generateDouble();
}

int drawBetween(RandomSource &random, int low, int high)
{
    const double r = random.next();
    // With r = 0.5, low 1 and high 6: floor(0.5 * 6) + 1 gives 4.
    const int value = static_cast<int>(std::floor(r * (high - low + 1))) + low;
    // A source outside [0, 1) must not push a draw outside its range.
    return std::clamp(value, std::min(low, high), std::max(low, high));
}
