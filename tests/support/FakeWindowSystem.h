#pragma once

#include "platform/WindowSystem.h"

#include <QList>

// A window system for tests: the active process is whatever the test sets, and
// every activation is recorded. It takes the desktop's place while it lives.
class FakeWindowSystem : public WindowSystem {
public:
    FakeWindowSystem() { WindowSystem::setInstance(this); }
    ~FakeWindowSystem() override { WindowSystem::setInstance(nullptr); }

    qint64 activeProcess() override { return active; }
    bool activateProcess(qint64 pid) override
    {
        activated.append(pid);
        return true;
    }

    qint64 active = 0;
    QList<qint64> activated;
};
