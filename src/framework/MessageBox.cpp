/*
 * Shows a modal message box with one OK button and plain text, or, while a hook is set through
 * setHook, hands the text to that hook and shows nothing. The hook sits in a function-local static
 * that both show and setHook reach. keepTitleWhole appends a fixed-width spacer row spanning every
 * column, so the box is never narrower than titleWidth asks for.
 */
#include "framework/MessageBox.h"

#include "framework/DisplayText.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>
#include <utility>

namespace {
// Made on first use, so the hook can be set or read from code that runs at any time.
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> theHook;
    return theHook;
}

// A box sizes itself to its text; a short text would leave the title bar too short
// for the title, which the window manager then cuts.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QString title = box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box.windowTitle();
    // The spacer lies inside the grid's margins, which add their own width, so both are taken off
    // the title's need.
    const int width = MessageBox::titleWidth(title) - grid->contentsMargins().left() - grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

void MessageBox::show(const QString& text, QWidget* over)
{
    if (hook()) {
        hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), withLineFeeds(text), QMessageBox::Ok, over);
    box.setTextFormat(Qt::PlainText);
    keepTitleWhole(box);
    box.exec();
}

int MessageBox::titleWidth(const QString& title)
{
    constexpr int windowButtons = 4;
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A window button is counted as one and a half line heights: at a height of 16, each is 24,
    // the four are 96, and with 32 of padding the title needs its advance plus 128.
    const int button = metrics.height() + metrics.height() / 2;
    return metrics.horizontalAdvance(title) + windowButtons * button + 2 * metrics.height();
}

std::function<void(const QString&)> MessageBox::setHook(std::function<void(const QString&)> newHook)
{
    // Answers the hook that was in place, so a caller can restore it afterwards.
    return std::exchange(hook(), std::move(newHook));
}
