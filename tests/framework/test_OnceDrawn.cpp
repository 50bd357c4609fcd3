#include "framework/OnceDrawn.h"

#include "WaitUntil.h"

#include <QEvent>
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

// Work waits only for a first paint that is still to come, and then for what that
// paint posted.
TEST(OnceDrawn, WorkWaitsForAFirstPaintStillToComeAndWhatItBrought)
{
    const struct {
        const char* what;
        bool shown;
        bool drawn;
        QStringList done;
    } cases[] = {
        {"not shown", false, false, {"work"}},
        {"drawn already", true, true, {"work"}},
        {"shown, not drawn yet", true, false, {"posted at the paint", "work"}},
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
        EXPECT_EQ(OnceDrawn::isAwaited(&window), c.shown && !c.drawn);
        OnceDrawn::run(&window, [&done] { done << "work"; });
        EXPECT_EQ(done.contains("work"), !OnceDrawn::isAwaited(&window)) << "at once";
        ASSERT_TRUE(waitUntil([&done] { return done.contains("work"); }));
        EXPECT_EQ(done, c.done);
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
