#include "framework/OnceDrawn.h"

#include "WaitUntil.h"

#include <QEvent>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Posts a call of its own at each paint of what it watches, as a part of the window
// that acts on its paint does.
class PostsAtPaint : public QObject {
public:
    PostsAtPaint(QWidget* watched, QStringList& done) : QObject(watched), m_done(done)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { m_done << "posted at the paint"; }, Qt::QueuedConnection);
        return false;
    }

private:
    QStringList& m_done;
};

} // namespace

// Work for a window that is shown waits for its first paint, and then for everything
// pending: what was posted before it, and what the paint posted.
TEST(OnceDrawn, WorkWaitsForTheFirstPaintAndWhatIsPendingThen)
{
    const struct {
        const char* what;
        bool shown;
        bool drawn;
        QStringList before; // what ran before the work, in any order
    } cases[] = {
        {"not shown", false, false, {}},
        {"drawn already", true, true, {"posted before"}},
        {"shown, not drawn yet", true, false, {"posted before", "posted at the paint"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(200, 100);
        auto* part = new QWidget(&window);
        QStringList done;
        if (c.shown)
            window.show();
        if (c.drawn) {
            ASSERT_TRUE(waitUntilExposed(&window));
        }
        new PostsAtPaint(part, done);
        QMetaObject::invokeMethod(
            part, [&done] { done << "posted before"; }, Qt::QueuedConnection);
        EXPECT_EQ(OnceDrawn::waits(&window), c.shown);
        OnceDrawn::run(&window, [&done] { done << "work"; });
        ASSERT_TRUE(waitUntil([&done] { return done.contains("work"); }));
        const QStringList before = done.mid(0, done.indexOf("work"));
        EXPECT_EQ(QSet<QString>(before.begin(), before.end()), QSet<QString>(c.before.begin(), c.before.end()));
    }
}

TEST(OnceDrawn, WorkOfAWindowGoneBeforeItsPaintIsDropped)
{
    bool ran = false;
    {
        QWidget window;
        window.show();
        OnceDrawn::run(&window, [&ran] { ran = true; });
    }
    ASSERT_TRUE(waitForPostedEvents());
    EXPECT_FALSE(ran);
}
