// The message box, shown for real: its text as given, never read as markup, and never
// so narrow that the window manager has to cut its title.
#include "framework/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxWindow, IsWideEnoughForItsTitle)
{
    // setHook({}) clears the hook, so show() builds a real QMessageBox. It returns the hook that
    // was set, which is put back once the cases are done so that other tests keep theirs.
    const auto tests = MessageBox::setHook({}); // the real box
    const QString title = QGuiApplication::applicationDisplayName();
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a short message", QStringLiteral("iPhoto Not Found.")},
        {"one letter", QStringLiteral("x")},
        {"a long message", QStringLiteral("Could Not Find/Create Libraries Folder. ").repeated(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int width = 0;
        QString shownTitle, shownText;
        // show() blocks in the box's own event loop. This zero-delay timer runs inside that loop,
        // reads the box it finds as the active modal widget and accepts it so show() returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            shownTitle = box->windowTitle();
            shownText = box->text();
            box->accept();
        });
        MessageBox::show(c.text);
        EXPECT_EQ(shownText, c.text);
        // The box sets no title of its own.
        EXPECT_EQ(shownTitle, "") << "the window manager shows the program's name";
        EXPECT_GE(width, MessageBox::titleWidth(title));
    }
    MessageBox::setHook(tests);
    // titleWidth leaves room beyond the bare width of the title's text in the application font.
    EXPECT_GT(MessageBox::titleWidth(title), QFontMetrics(QGuiApplication::font()).horizontalAdvance(title));
}

TEST(MessageBoxWindow, ShowsANameThatLooksLikeMarkupAsItsText)
{
    const auto tests = MessageBox::setHook({}); // the real box
    const QString text = QStringLiteral("iPhoto cannot be given \"<b>Trip</b> &amp; <img src=x>\".");
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // qt_msgbox_label is the object name of the QLabel inside QMessageBox. PlainText keeps the
        // tags and the entity shown as typed.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            shown = label->text();
        }
        box->accept();
    });
    MessageBox::show(text);
    MessageBox::setHook(tests);
    EXPECT_EQ(shown, text);
}

} // namespace
