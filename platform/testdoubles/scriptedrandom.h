#pragma once

#include "platform/randomsource.h"

#include <QVector>

// Returns the given values in order, starting again from the first at the end.
class ScriptedRandom : public RandomSource
{
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(QVector<double> values)
        : m_values(std::move(values))
    { }
    void setValues(QVector<double> values)
    {
        m_values = std::move(values);
        m_index = 0;
    }
    double next() override;
    int drawsTaken() const { return m_taken; }

private:
    QVector<double> m_values;
    int m_index = 0;
    int m_taken = 0;
};
