#include "framework/MessageBox.h"

#include <QMessageBox>
#include <utility>

namespace {
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> theHook;
    return theHook;
}
} // namespace

void MessageBox::show(const QString& text)
{
    if (hook()) {
        hook()(text);
        return;
    }
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::NoIcon, QString(), shown, QMessageBox::Ok);
    box.exec();
}

std::function<void(const QString&)> MessageBox::setHook(std::function<void(const QString&)> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}
