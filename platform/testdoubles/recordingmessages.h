#pragma once

#include "platform/messages.h"

#include <QStringList>

// Keeps the texts instead of showing them, for tests.
class RecordingMessages : public Messages
{
public:
    void inform(QWidget *, const QString &text) override { texts.append(text); }
    QStringList texts;
};
