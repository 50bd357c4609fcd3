#pragma once

#include <QString>

// While one lives, the application of its creator code was quit for the launch under
// way, which is to start it again with another library: a registration for it that is
// refused or fails meanwhile tells the user also that the application was quit and is
// not started again. Guards nest, as the launch button's presses do.
class QuitForLaunch {
public:
    explicit QuitForLaunch(const QString& creatorCode);
    ~QuitForLaunch();
    QuitForLaunch(const QuitForLaunch&) = delete;
    QuitForLaunch& operator=(const QuitForLaunch&) = delete;

    // What the user is told of a registration for the application that was refused or
    // failed: the failure, and that the application stays quit when it was quit.
    static QString told(const QString& creatorCode, const QString& failure);

private:
    QString m_creatorCode;
};
