#include "framework/WholeMenuBar.h"

#include "framework/ScreenRoom.h"
#include "framework/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

namespace {

// Owned by its bar. It fits the window once the bar's titles or their font changed, and
// remembers the size the window was given by any other hand than its own or its layout's.
class Keeper : public QObject {
public:
    explicit Keeper(QMenuBar* bar) : QObject(bar), m_bar(bar)
    {
        m_pending.setSingleShot(true);
        m_pending.setInterval(0);
        connect(&m_pending, &QTimer::timeout, this, &Keeper::fit);
        bar->installEventFilter(this);
        meet(qobject_cast<QMainWindow*>(bar->parentWidget()));
        m_pending.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && changesTitles(event->type()))
            m_pending.start();
        // The kind first: the window is looked at only while whole, not as it is taken down.
        else if (event->type() == QEvent::Resize && watched == m_window && !m_fitting
                 && !toLeastSize(m_window->size())) {
            m_given = m_window->size();
            if (fitted() != m_given) // larger than its screen's room
                m_pending.start();
        }
        return false;
    }

private:
    // A size that only takes the window to its least size (this keeper's, or its layout's
    // when the bar grew taller) or into its screen's room was not given to it.
    bool toLeastSize(const QSize& size) const { return size == fitted(); }

    QSize fitted() const
    {
        return m_given.expandedTo(m_window->minimumSize()).boundedTo(WindowPlacement::room(m_window));
    }

    static bool changesTitles(QEvent::Type type)
    {
        return type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::ActionAdded
            || type == QEvent::ActionChanged || type == QEvent::ActionRemoved || type == QEvent::Show;
    }

    // The window's least size follows its bar, and its content keeps its height whatever
    // the bar's (a window made with a taller bar is taller by as much); the window takes
    // the size it was given, or its least size where that is larger, inside the usable
    // part of its screen and no larger than that part holds. A maximised or full-screen
    // window keeps its size.
    void fit()
    {
        auto* window = qobject_cast<QMainWindow*>(m_bar->parentWidget());
        QWidget* central = window ? window->centralWidget() : nullptr;
        if (!central)
            return;
        meet(window);
        const QScopedValueRollback<bool> fitting(m_fitting, true); // the sizes it takes meanwhile are not given
        const int barHeight = m_bar->sizeHint().height();
        const bool barResized = barHeight != m_barHeight; // and the window with it, by its layout
        m_given.rheight() += barHeight - m_barHeight;
        m_barHeight = barHeight;
        if (central != m_central) {
            m_central = central;
            m_leastOfCentral = std::max(central->minimumWidth(), central->minimumSizeHint().width());
        }
        // The bar spans the window, and so does its central widget; on a screen narrower
        // than that the window takes the screen's width, and the bar folds its last titles.
        const int least = std::max(m_leastOfCentral, m_bar->sizeHint().width());
        central->setMinimumWidth(std::min(least, WindowPlacement::room(window).width()));
        window->layout()->activate();
        const QSize size = fitted();
        if ((size == window->size() && !barResized)
            || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        if (window->isVisible())
            WindowPlacement::placeWindow(window, window->geometry().topLeft(), size);
        else
            window->resize(size);
    }

    // The window the bar serves now, and the size it has when first met.
    void meet(QMainWindow* window)
    {
        if (!window || window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_given = window->size();
        m_barHeight = m_bar->sizeHint().height();
        window->installEventFilter(this);
        ScreenRoom::follow(window, [keeper = QPointer<Keeper>(this), window] {
            if (keeper && keeper->m_window == window) // the bar may have gone, or serve another window
                keeper->m_pending.start();
        });
    }

    QMenuBar* m_bar;
    QTimer m_pending;
    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_central;
    int m_leastOfCentral = 0; // what the central widget asked for of itself, before the bar's
    QSize m_given;            // the size the window was given last
    int m_barHeight = 0;      // the bar's height when the window was last fitted or met
    bool m_fitting = false;
};

} // namespace

void WholeMenuBar::keep(QMenuBar* bar)
{
    new Keeper(bar);
}
