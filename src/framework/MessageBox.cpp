#include "framework/MessageBox.h"

#include <QMessageBox>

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

void MessageBox::setHook(std::function<void(const QString&)> newHook)
{
    hook() = std::move(newHook);
}
