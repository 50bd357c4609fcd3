// Times the paint of the program's own style against the desktop's style alone (a
// style of the desktop's kind, made apart, drawing the same widgets: no edge lifted,
// no emphasis of its own), offscreen, on screens of 1 and 2 device pixels to a pixel
// (each scale in a process of its own, QT_SCALE_FACTOR, as a user's screen gives it):
// each control kind the style draws, alone in a small window, and a slider dragged, whose
// handle stands somewhere new at each paint, so that each paint draws a look not drawn
// before; each window of the
// three programs, as the tests' table makes it; a list in a maximised window (1900x1000 and
// 2560x1440); and one turn of the search window's
// spinner, the repaint of its square with all that lies under it (the page, the list's
// frame and rows). A paint draws the window, or the square, with all it holds into a
// picture of the window at the screen's scale, kept from one paint to the next as a
// backing store is. The two styles take turns on the same widgets, in blocks; the
// first paint after each change of style fills its caches and is left out. Prints the
// medians of REPAINTS paints of each in ms, the ratio, and a line per target. What each
// scale's process says on standard error is printed after the figures.
//
//   style_bench [REPAINTS]
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "BenchHome.h"
#include "BenchWatch.h"
#include "Median.h"
#include "PlatformNotes.h"
#include "Timed.h"

#include "ProgramWindows.h"
#include "core/App.h"
#include "prefs/ChasingArrows.h"
#include "search/LibSearchWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int scales[] = {1, 2};
constexpr size_t atScaleTwo = 1; // the column of scale 2, which the spinner's target is held to
constexpr int block = 20;        // paints of one style before the other takes its turn
constexpr double withinDesktop = 1.5;
constexpr double spinnerTurnMs = 1.0;
constexpr int timeoutMs = 600000;

// Set for the process that measures at one scale; its figures go to standard output,
// one a line: section, what, the own style's median, the desktop's.
constexpr char scaleVariable[] = "SHV_STYLE_BENCH_SCALE";
enum class Section { Controls, Windows, Spinner };
constexpr int sectionCount = 3;

// ---- Painting ----

// The two styles that take turns: the program's own (the application's) and the
// desktop's alone.
struct Styles {
    QStyle* own = nullptr; // set on a widget as none: it takes the application's
    std::unique_ptr<QStyle> desktop;
};

Styles stylesOfThisRun()
{
    const auto* own = qobject_cast<const QProxyStyle*>(QApplication::style());
    const QString kind = own ? own->baseStyle()->name() : QApplication::style()->name();
    return {nullptr, std::unique_ptr<QStyle>(QStyleFactory::create(kind))};
}

void restyle(QWidget* window, QStyle* style)
{
    window->setStyle(style);
    for (QWidget* widget : window->findChildren<QWidget*>())
        widget->setStyle(style);
}

// What one figure paints: the part of a window a repaint covers.
struct Painted {
    QWidget* window;
    QRegion region;             // in the window; empty: all of it
    std::function<void()> step; // changes the window before each paint, where it is not painted as it was
};

double paintMs(const Painted& painted, QImage& device)
{
    if (painted.step)
        painted.step();
    QElapsedTimer timer;
    timer.start();
    painted.window->render(&device, QPoint(), painted.region);
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Medians {
    double own = 0, desktop = 0;
    double ratio() const { return own / desktop; }
};

// The medians of `repaints` paints with each style, the styles taking turns.
Medians timedPaints(const Painted& painted, const Styles& styles, int repaints)
{
    const qreal scale = painted.window->devicePixelRatio();
    QImage device((QSizeF(painted.window->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(scale);
    device.fill(Qt::transparent);
    std::vector<double> own, desktop;
    while (int(desktop.size()) < repaints) {
        for (auto* times : {&own, &desktop}) {
            restyle(painted.window, times == &own ? styles.own : styles.desktop.get());
            paintMs(painted, device);
            for (int k = 0; k < block && int(times->size()) < repaints; ++k)
                times->push_back(paintMs(painted, device));
        }
    }
    restyle(painted.window, styles.own);
    return {median(own), median(desktop)};
}

// Polls the events until done holds, for 5 s at most.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Shows the window and waits until it can be painted.
bool shown(QWidget* window)
{
    window->show();
    return waitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
}

// ---- What is painted ----

struct ControlKind {
    const char* what;
    std::function<QWidget*()> make;
    bool focused = false;
    std::function<void(QWidget*)> step = {}; // what changes the control before each paint
};

// A slider long enough that its handle stands a pixel further at each of its values, which
// are more than the paints of both styles in a run of 200, and short enough to be drawn from
// a kept picture at scale 2.
QSlider* longSlider()
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 439);
    slider->setFixedWidth(460);
    return slider;
}

// The slider's handle moved on by one value, back at the start after the end.
void dragOn(QWidget* control)
{
    auto* slider = static_cast<QSlider*>(control);
    slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->value() + 1);
}

QPushButton* defaultButton()
{
    auto* button = new QPushButton(QStringLiteral("Search"));
    button->setDefault(true);
    return button;
}

QList<ControlKind> controlKinds()
{
    return {
        {"field", [] { return new QLineEdit(QStringLiteral("Summer 2006")); }},
        {"pop-up",
         [] {
             auto* popUp = new QComboBox;
             popUp->addItems({QStringLiteral("Ask"), QStringLiteral("Open the last library")});
             return popUp;
         }},
        {"spin box", [] { return new QSpinBox; }},
        {"slider", [] { return new QSlider(Qt::Horizontal); }},
        {"slider dragged (a new look each paint)", longSlider, false, dragOn},
        {"tab + page",
         [] {
             auto* tabs = new QTabWidget;
             tabs->addTab(new QWidget, QStringLiteral("Locations"));
             tabs->addTab(new QWidget, QStringLiteral("Results"));
             tabs->setMinimumSize(240, 120);
             return tabs;
         }},
        {"list frame",
         [] {
             auto* list = new QListWidget;
             list->addItems({QStringLiteral("Pictures"), QStringLiteral("Documents"), QStringLiteral("Desktop")});
             list->setMinimumSize(240, 120);
             return list;
         }},
        {"push button", [] { return new QPushButton(QStringLiteral("Cancel")); }},
        {"default button", [] { return defaultButton(); }},
        {"focused default button", [] { return defaultButton(); }, true},
        {"check box", [] { return new QCheckBox(QStringLiteral("Show thumbnails")); }},
        {"radio button", [] { return new QRadioButton(QStringLiteral("Open at start")); }},
    };
}

// The control alone in a window of its own, on the window's ground, shown; with the
// keyboard's focus when the kind asks for it.
std::unique_ptr<QWidget> windowWith(const ControlKind& kind, QWidget*& control)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(12, 12, 12, 12);
    control = kind.make();
    layout->addWidget(control);
    if (!shown(window.get()))
        failed(QStringLiteral("the window of the %1 was not shown").arg(kind.what));
    if (kind.focused) {
        window->activateWindow();
        control->setFocus(Qt::TabFocusReason);
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        if (!waitFor([control] { return control->hasFocus(); }))
            failed(QStringLiteral("the %1 got no focus: it is painted without").arg(kind.what));
    }
    return window;
}

// The tests' table of the programs' windows, in a home folder of its own.
class WindowTable : public ProgramWindows {
public:
    using ProgramWindows::everyWindow;
    using ProgramWindows::MadeWindow;
    using ProgramWindows::Window;
    WindowTable() { SetUp(); }
    ~WindowTable() override { TearDown(); }

private:
    void TestBody() override {}
};

void printFigure(Section section, const QString& what, const Medians& m)
{
    std::printf("%d\t%s\t%.6f\t%.6f\n", int(section), qPrintable(what), m.own, m.desktop);
}

void measureControls(const Styles& styles, int repaints)
{
    for (const ControlKind& kind : controlKinds()) {
        QWidget* control = nullptr;
        const std::unique_ptr<QWidget> window = windowWith(kind, control);
        const std::function<void()> step = kind.step ? [&kind, control] { kind.step(control); }
                                                     : std::function<void()>();
        printFigure(Section::Controls, QLatin1String(kind.what),
                    timedPaints({window.get(), {}, step}, styles, repaints));
    }
}

void measureWindows(const Styles& styles, int repaints)
{
    WindowTable table;
    for (const WindowTable::MadeWindow& made : table.everyWindow()) {
        const WindowTable::Window window = made.make();
        if (!shown(window.get()))
            failed(QStringLiteral("%1 was not shown").arg(made.what));
        printFigure(Section::Windows, QLatin1String(made.what), timedPaints({window.get(), {}}, styles, repaints));
    }
}

// A list as large as a maximised window shows it (the main window itself stops at 1000x900),
// repainted whole: the largest control whose edge the style draws.
void measureMaximisedList(const Styles& styles, int repaints)
{
    for (const QSize size : {QSize(1900, 1000), QSize(2560, 1440)}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new QListWidget;
        for (int row = 0; row < 200; ++row)
            list->addItem(QStringLiteral("Library %1").arg(row));
        layout->addWidget(list);
        window.resize(size);
        if (!shown(&window))
            failed(QStringLiteral("the window of the list was not shown"));
        printFigure(Section::Windows,
                    QStringLiteral("a maximised window's list, %1x%2").arg(size.width()).arg(size.height()),
                    timedPaints({&window, {}}, styles, repaints));
    }
}

// The spinner's square repainted in the search window, as at each turn while a search
// runs: what lies under it is painted again, clipped to it.
void measureSpinner(const Styles& styles, int repaints)
{
    class LibSearchWindow search;
    if (!shown(&search))
        failed(QStringLiteral("the search window was not shown"));
    search.Spinner->show();
    const QRect square(search.Spinner->mapTo(&search, QPoint(0, 0)), search.Spinner->size());
    printFigure(Section::Spinner, QStringLiteral("one turn of the search window's spinner"),
                timedPaints({&search, QRegion(square)}, styles, repaints));
}

// The figures at the scale this process's screen has.
int measureAtThisScale(int argc, char** argv, int repaints)
{
    BenchFolder home("shvstyle");
    runOffscreenIn(home);
    PlatformNotes::leaveOut();
    class App app(argc, argv);
    const Styles styles = stylesOfThisRun();
    std::printf("style\t%s\n", qPrintable(styles.desktop->name()));
    measureControls(styles, repaints);
    measureWindows(styles, repaints);
    measureMaximisedList(styles, repaints);
    measureSpinner(styles, repaints);
    return 0;
}

// ---- The figures of both scales ----

struct Row {
    QString what;
    Medians at[std::size(scales)];
};

struct Figures {
    QString desktopStyle;
    QList<Row> rows[sectionCount];
};

// Runs this program at one scale and reads its figures into column `s`; false, with the
// reason told, when it fails.
bool measureAt(size_t s, int repaints, Figures& figures, QByteArray& held)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(scaleVariable, QString::number(scales[s]));
    environment.insert("QT_SCALE_FACTOR", QString::number(scales[s]));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(), {QString::number(repaints)});
    const bool finished = run.waitForFinished(timeoutMs);
    const QByteArray said = run.readAllStandardError();
    if (!finished || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        // A run that ended in words (no temporary folder) has said why.
        std::fputs(said.constData(), stderr);
        return said.isEmpty() ? failed(QStringLiteral("the run at scale %1 failed").arg(scales[s])) : false;
    }
    held += said;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && fields[0] == "style")
            figures.desktopStyle = QString::fromUtf8(fields[1]);
        const int section = fields[0].toInt();
        if (fields.size() != 4 || section < 0 || section >= sectionCount)
            continue;
        QList<Row>& rows = figures.rows[section];
        const QString what = QString::fromUtf8(fields[1]);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.what == what; });
        if (row == rows.end())
            row = rows.insert(rows.end(), Row{what, {}});
        row->at[s] = {fields[2].toDouble(), fields[3].toDouble()};
    }
    return true;
}

void printRows(const char* heading, const QList<Row>& rows)
{
    std::printf("\n%-50s %26s %26s\n", heading, "scale 1", "scale 2");
    std::printf("%-50s", "");
    for (size_t s = 0; s < std::size(scales); ++s)
        std::printf(" %8s %8s %8s", "own ms", "desktop", "ratio");
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-50s", qPrintable(row.what));
        for (const Medians& m : row.at)
            std::printf(" %8.3f %8.3f %7.2fx", m.own, m.desktop, m.ratio());
        std::printf("\n");
    }
}

// The row furthest from the desktop's style at each scale against the target, and how
// many rows meet it.
void printWorst(const char* what, const QList<Row>& rows)
{
    for (size_t s = 0; s < std::size(scales); ++s) {
        const auto ratioAt = [s](const Row& row) { return row.at[s].ratio(); };
        const auto worst = std::max_element(rows.begin(), rows.end(),
                                            [&](const Row& a, const Row& b) { return ratioAt(a) < ratioAt(b); });
        if (worst == rows.end())
            continue;
        printTarget(qPrintable(QStringLiteral("%1 / desktop's, scale %2").arg(QLatin1String(what)).arg(scales[s])),
                    ratioAt(*worst), withinDesktop);
        const auto met = std::count_if(rows.begin(), rows.end(),
                                       [&](const Row& row) { return ratioAt(row) <= withinDesktop; });
        std::printf("       the worst: %s; %d of %d within %.1fx\n", qPrintable(worst->what), int(met),
                    int(rows.size()), withinDesktop);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int repaints =
        BenchArguments(argc, argv, "[REPAINTS]    (200 paints of each by default)", 1).count(0, "REPAINTS", 200);
    if (!qEnvironmentVariableIsEmpty(scaleVariable))
        return measureAtThisScale(argc, argv, repaints);
    QCoreApplication application(argc, argv);
    Figures figures;
    QByteArray held;
    for (size_t s = 0; s < std::size(scales); ++s) {
        BenchWatch::say(QStringLiteral("the paints at scale %1").arg(scales[s]));
        if (!measureAt(s, repaints, figures, held))
            return 1;
    }
    const QList<Row>& spinner = figures.rows[int(Section::Spinner)];
    std::printf("the program's own style against the desktop's (%s) alone, offscreen: medians of %d paints of "
                "each, after a first\n",
                qPrintable(figures.desktopStyle), repaints);
    printRows("control kind", figures.rows[int(Section::Controls)]);
    printRows("window", figures.rows[int(Section::Windows)]);
    printRows("", spinner);
    std::printf("\n");
    printWorst("control kinds", figures.rows[int(Section::Controls)]);
    printWorst("windows", figures.rows[int(Section::Windows)]);
    if (!spinner.isEmpty())
        printTarget("spinner turn at scale 2", spinner.first().at[atScaleTwo].own, " ms", spinnerTurnMs);
    std::fflush(stdout);
    std::fputs(held.constData(), stderr);
    return 0;
}
