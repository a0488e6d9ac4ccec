#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Message boxes with a single OK button.
class Messages
{
public:
    virtual ~Messages() = default;
    virtual void inform(QWidget *parent, const QString &text) = 0;
};

class MessageBoxes : public Messages
{
public:
    void inform(QWidget *parent, const QString &text) override;
};
