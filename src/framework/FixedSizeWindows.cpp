#include "framework/FixedSizeWindows.h"

#include "framework/AppWatch.h"
#include "framework/WindowPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// A size counted from itself takes no step, whichever way the manager rounds the steps.
// Asked once for every new size: a manager that still gives another is not asked again.
class SizeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QSize size = window->minimumSize();
        if (!window->isWindow() || !window->isVisible() || size != window->maximumSize()
            || !WindowPlacement::countStepsFrom(window, size))
            return false;
        // Through the native window: the widget's own resize does nothing while its size,
        // rounded to whole pixels, is the one asked.
        if (QWindow* native = window->windowHandle())
            native->resize(size);
        return false;
    }
};

} // namespace

namespace FixedSizeWindows {

void follow()
{
    AppWatch::installOnce<SizeWatch>("shvFixedSizeWindows");
}

} // namespace FixedSizeWindows
