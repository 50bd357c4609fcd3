#pragma once

#include <QObject>
#include <QTimer>

// A window's timer control. It has a period in milliseconds and a mode:
//   0 off, 1 fire once after the period and turn off, 2 fire every period.
// Setting the mode is what starts or stops it; setting a non-zero mode while it is
// already armed starts the period anew. A timer in mode 1 is off again by the time
// its Action runs, so the action may arm it once more.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    int Period() const { return m_period; }
    void setPeriod(int milliseconds);
    int Mode() const { return m_mode; }
    void setMode(int mode);

signals:
    void Action();

protected:
    // Called whenever the timer is armed (set to mode 1 or 2).
    virtual void armed() {}
    // Called at each firing before Action; answering false stops the timer instead.
    virtual bool shouldFire() { return true; }

private:
    void fire();
    QTimer m_timer;
    int m_period = 1000;
    int m_mode = 0;
};
