#include "framework/MessageBox.h"

#include "framework/DisplayText.h"

#include <QMessageBox>
#include <utility>

namespace {
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> theHook;
    return theHook;
}
} // namespace

void MessageBox::show(const QString& text, QWidget* over)
{
    if (hook()) {
        hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), withLineFeeds(text), QMessageBox::Ok, over);
    box.exec();
}

std::function<void(const QString&)> MessageBox::setHook(std::function<void(const QString&)> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}
