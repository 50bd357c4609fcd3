// The iLife Apps page of the Preferences sheet: which copy of each application is
// launched, and picking another copy by pressing its icon.
#include "prefs/PrefsWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AlertIcon.h"
#include "framework/FocusFrame.h"
#include "prefs/PrefsLayout_p.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

using namespace PrefsLayout;

namespace {

constexpr int iconOffsetX = -5; // the icons' first columns fall left of their canvas

// An icon canvas: it claims the press so that the release, wherever it happens,
// comes back to it. Tab reaches it, and Space or Return presses it as a button's
// keys do; the focus is drawn as a button's: a band round the icon and a ring within.
class IconCanvas : public PaintCanvas {
public:
    IconCanvas(QWidget* parent, std::function<void(QPainter&)> paint, std::function<void()> released)
        : PaintCanvas(parent, std::move(paint)), m_released(std::move(released))
    {
        setFocusPolicy(Qt::TabFocus);
    }

    static bool isPressKey(const QKeyEvent& event)
    {
        const int key = event.key();
        return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        m_released();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!isPressKey(*event))
            return PaintCanvas::keyPressEvent(event);
        event->accept();
        if (!event->isAutoRepeat())
            m_released();
    }
    void paintEvent(QPaintEvent* event) override
    {
        PaintCanvas::paintEvent(event);
        if (hasFocus()) {
            QPainter g(this);
            paintFocusBand(g, rect(), this);
            paintFocusFrame(g, rect().adjusted(3, 3, -3, -3), this);
        }
    }

private:
    std::function<void()> m_released;
};

QString removeFirstAppSuffix(QString text)
{
    const int at = text.indexOf(QLatin1String(".App"), 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.remove(at, 4);
}

} // namespace

// One application of the page, with the fields that belong to it.
struct PrefsWindow::AppSlot {
    QWidget* canvas;
    QLabel* label;
    FolderItem* chosen;
    PicturePtr* icon;
    QString codes; // given to the locate dialog
    QString notFound;
    PicturePtr (*picture)();
};

std::array<PrefsWindow::AppSlot, 5> PrefsWindow::appSlots()
{
    using namespace MainModule;
    return {{
        {iPhotoCanvas, iPhotoAppST, &tempIPhotoApp, &changeIphotoIcon, iPhotoCreatorCode,
         QStringLiteral("iPhoto not found."), &iPhotoIcon},
        {iMovieCanvas, iMovieAppST, &tempIMovieApp, &changeiMovieIcon, QStringLiteral("Hway;spls"),
         QStringLiteral("iMovie not found."), &iMovieIcon},
        {iDVDCanvas, iDVDAppST, &tempIDVDApp, &changeiDVDIcon, iDVDCreatorCode, QStringLiteral("iDVD not found."),
         &iDVDIcon},
        {iWebCanvas, iWebAppST, &tempIWebApp, &changeiWebIcon, iWebCreatorCode, QStringLiteral("iWeb not found."),
         &iWebIcon},
        {ApertureCanvas, ApertureAppST, &tempApertureApp, &changeApertureIcon, apertureCreatorCode,
         QStringLiteral("Aperture not found."), &ApertureIcon},
    }};
}

void PrefsWindow::buildILifeAppsPage(QWidget* page)
{
    title(page, "StaticText10", QStringLiteral("iLife Applications"), {123, 21, 247, 20});
    multiLine(page, "StaticText11",
              QStringLiteral("Click on one of the icons below to choose a different version or copy of the "
                             "corresponding iLife Application."),
              {129, 44, 245, 48});
    dummyCanvas = placed(new QWidget(page), {180, 97, 185, 5}, pageOrigin);
    dummyCanvas->setObjectName(QStringLiteral("dummyCanvas"));

    const struct {
        const char* name;
        int top;
        QPoint labelAt;
        QWidget** canvas;
        QLabel** label;
        int slot;
    } apps[] = {
        {"iPhoto", 103, {184, 114}, &iPhotoCanvas, &iPhotoAppST, 0},
        {"iMovie", 151, {184, 164}, &iMovieCanvas, &iMovieAppST, 1},
        {"iDVD", 199, {184, 211}, &iDVDCanvas, &iDVDAppST, 2},
        {"iWeb", 247, {184, 259}, &iWebCanvas, &iWebAppST, 3},
        {"Aperture", 295, {185, 307}, &ApertureCanvas, &ApertureAppST, 4},
    };
    for (const auto& app : apps) {
        const QString name = QString::fromLatin1(app.name);
        placed(named(new QGroupBox(page), name + QStringLiteral("Box")), {134, app.top, 44, 44}, pageOrigin);
        const int slot = app.slot;
        *app.canvas = new IconCanvas(
            page, [this, slot](QPainter& g) { paintAppIcon(g, slot); }, [this, slot] { appCanvasMouseUp(slot); });
        (*app.canvas)->setObjectName(name + QStringLiteral("Canvas"));
        placed(*app.canvas, {136, app.top + 2, 40, 40}, pageOrigin);
        const QByteArray labelName = (name + QStringLiteral("AppST")).toLatin1();
        *app.label = label(page, labelName.constData(), QStringLiteral("Label:"), {app.labelAt, QSize(185, 20)}, 10);
    }
}

bool PrefsWindow::appCanvasTakes(const QObject* receiver, const QKeyEvent* event)
{
    return dynamic_cast<const IconCanvas*>(receiver) && IconCanvas::isPressKey(*event);
}

// The position of the press is not looked at; a cancelled dialog or a refused
// bundle keeps the choice, and the page is brought up to date either way.
void PrefsWindow::appCanvasMouseUp(int slot)
{
    AppSlot app = appSlots()[slot];
    const FolderItem chosen = App()->locateIApp(app.codes);
    if (chosen)
        *app.chosen = chosen;
    setiLifeIcons();
}

void PrefsWindow::paintAppIcon(QPainter& g, int slot)
{
    const PicturePtr& icon = *appSlots()[slot].icon;
    if (!icon) {
        const QWidget* canvas = appSlots()[slot].canvas;
        g.drawPixmap(4, 4, alertIconPicture(canvas->style(), QStyle::SP_MessageBoxWarning, 32, canvas));
        return;
    }
    g.drawImage(iconOffsetX, 0, icon->image(g));
}

void PrefsWindow::setiLifeIcons()
{
    try {
        const QFontMetrics measure(dummyCanvas->font());
        for (const AppSlot& app : appSlots()) {
            const FolderItem& chosen = *app.chosen;
            QString tag;
            if (chosen && chosen.exists()) {
                *app.icon = app.canvas == iMovieCanvas ? iMovieIconFor(chosen) : app.picture();
                const QString path = chosen.posixPath();
                app.label->setText(
                    removeFirstAppSuffix(MainModule::ellipsisString(path, dummyCanvas->width(), false, measure)));
                tag = path;
            } else {
                *app.icon = nullptr;
                app.label->setText(app.notFound);
                tag = app.notFound;
            }
            app.label->setToolTip(MainModule::HelpTags ? tag : QString());
            app.canvas->update();
        }
        iMovieCanvas->repaint();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.setiLifeIcons");
    }
}

// iMovie's icon follows the chosen bundle: "spls" is the newer iMovie.
PicturePtr PrefsWindow::iMovieIconFor(const FolderItem& bundle)
{
    const bool newer = App()->getCreatorCode(bundle).compare(QLatin1String("spls"), Qt::CaseInsensitive) == 0;
    const PicturePtr icon = newer ? iMovie08Icon() : iMovieIcon();
    icon->drawIntoMask(newer ? *iMovie08IconMask() : *iMovieIconMask());
    return icon;
}
