// The main window's properties, its controls and how they follow a resize.
#include "mainwindow/ListWindow.h"

#include "framework/RuntimeException.h"
#include "framework/Timer.h"
#include "mainwindow/ControlPlacement.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kAnchors = "anchors";

QString controlName(const QString& name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Puts a control where the placement table says and remembers its anchors.
void place(QWidget* control, const QString& name, int index = -1)
{
    const auto& placement = ListWindowPlacements::find(name, index);
    control->setObjectName(controlName(name, index));
    control->setGeometry(placement.rect);
    control->setProperty(kAnchors, placement.anchors);
}

Timer* makeTimer(QObject* owner, const QString& name, int period)
{
    auto* timer = new Timer(owner);
    timer->setObjectName(name);
    timer->setPeriod(period);
    return timer;
}
}

// The window properties. The content area (the window's Width x Height) is the
// central widget; the menu bar sits above it.
void ListWindow::Layout()
{
    setWindowTitle(QStringLiteral("Shelvana"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(ListWindowPlacements::minimumSize());
    content->setMaximumSize(ListWindowPlacements::maximumSize());
    content->resize(ListWindowPlacements::designSize());
    content->installEventFilter(this);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
    setCentralWidget(central);
    resize(ListWindowPlacements::designSize());
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ListWindow::CreateControls()
{
    _CreateControls0();
}

void ListWindow::_CreateControls0()
{
    QWidget* content = contentArea();

    auto* warning = new QLabel(QStringLiteral("Warning Label"), content);
    place(warning, QStringLiteral("WarningST"));
    warning->setTextFormat(Qt::PlainText);
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    QFont warningFont = warning->font();
    warningFont.setPointSize(10);
    warningFont.setBold(true);
    warning->setFont(warningFont);
    warning->hide();

    auto* test = new QPushButton(QStringLiteral("•"), content);
    place(test, QStringLiteral("TestButton"));
    test->hide();
    connect(test, &QPushButton::clicked, this, [this] { TestButton_Action(); });

    auto* contentMenu = new QMenu(this);
    contentMenu->setObjectName(QStringLiteral("ListContentCM"));
    connect(contentMenu, &QMenu::triggered, this,
            [this](QAction* item) { ListContentCM_Action(item->text()); });
    auto* headerMenu = new QMenu(this);
    headerMenu->setObjectName(QStringLiteral("ListHeaderCM"));
    connect(headerMenu, &QMenu::triggered, this,
            [this](QAction* item) { ListHeaderCM_Action(item->text()); });

    connect(makeTimer(this, QStringLiteral("TypeTimer"), 1000), &Timer::Action, this,
            [this] { TypeTimer_Action(); });
    makeTimer(this, QStringLiteral("SelectRowTimer"), 50);
    connect(makeTimer(this, QStringLiteral("CMMTimer"), 10), &Timer::Action, this,
            [this] { CMMTimer_Action(); });
    connect(makeTimer(this, QStringLiteral("HideTextTimer"), 2500), &Timer::Action, this,
            [this] { HideTextTimer_Action(); });
    makeTimer(this, QStringLiteral("EditCellTimer"), 10);
    connect(makeTimer(this, QStringLiteral("launcher"), 200), &Timer::Action, this,
            [this] { launcher_Action(); });
}

void ListWindow::openControls()
{
}

// Every control with anchors keeps its distances to the window edges it is tied to.
void ListWindow::followResize(QSize oldSize, QSize newSize)
{
    for (QWidget* control : contentArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = control->property(kAnchors);
        if (anchors.isValid())
            control->setGeometry(
                ControlPlacement::follow(control->geometry(), anchors.toInt(), oldSize, newSize));
    }
}

template <class T> T* ListWindow::findControl(const QString& name) const
{
    if (auto* control = findChild<T*>(name))
        return control;
    throw NilObjectException("ListWindow has no control " + name);
}

QWidget* ListWindow::contentArea() const { return findControl<QWidget>(QStringLiteral("content")); }
QLabel* ListWindow::WarningST() const { return findControl<QLabel>(QStringLiteral("WarningST")); }
QPushButton* ListWindow::TestButton() const { return findControl<QPushButton>(QStringLiteral("TestButton")); }
QMenu* ListWindow::ListContentCM() const { return findControl<QMenu>(QStringLiteral("ListContentCM")); }
QMenu* ListWindow::ListHeaderCM() const { return findControl<QMenu>(QStringLiteral("ListHeaderCM")); }
Timer* ListWindow::TypeTimer() const { return findControl<Timer>(QStringLiteral("TypeTimer")); }
Timer* ListWindow::SelectRowTimer() const { return findControl<Timer>(QStringLiteral("SelectRowTimer")); }
Timer* ListWindow::CMMTimer() const { return findControl<Timer>(QStringLiteral("CMMTimer")); }
Timer* ListWindow::HideTextTimer() const { return findControl<Timer>(QStringLiteral("HideTextTimer")); }
Timer* ListWindow::EditCellTimer() const { return findControl<Timer>(QStringLiteral("EditCellTimer")); }
Timer* ListWindow::launcher() const { return findControl<Timer>(QStringLiteral("launcher")); }
