#include "framework/CaptionFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Owned by its control; it refits the control after each change of its font, once the
// control has dropped the size hint it kept for the old font.
class Fitter : public QObject {
public:
    explicit Fitter(QWidget* control) : QObject(control), m_control(control), m_designed(control->size())
    {
        control->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::FontChange)
            QTimer::singleShot(0, this, [this] { fit(); });
        return false;
    }

private:
    void fit()
    {
        m_control->resize(m_designed.expandedTo(m_control->sizeHint()));
        QCoreApplication::postEvent(m_control->window(), new QEvent(QEvent::LayoutRequest));
    }

    QWidget* m_control;
    QSize m_designed;
};

} // namespace

void CaptionFit::keepWhole(QWidget* control)
{
    new Fitter(control);
}
