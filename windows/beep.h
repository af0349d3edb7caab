#pragma once

#include <QObject>

// The system beep. Every beep of the program goes through here, so that tests can hear it.
class SystemBeep final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemBeep)
public:
    static SystemBeep &instance();
    void beep();

signals:
    void beeped();

private:
    SystemBeep() = default;
};
