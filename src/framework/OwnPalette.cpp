#include "framework/OwnPalette.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace {

// The recipes, and the renewal of every palette after a change of the desktop's.
class Recipes : public QObject {
public:
    static Recipes& instance();

    void hold(QWidget* widget, OwnPalette::Recipe recipe);
    const OwnPalette::Recipe* find(const QWidget* widget) const;
    void apply(QWidget* widget, const OwnPalette::Recipe& recipe) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Recipes(QObject* parent) : QObject(parent), m_style(QApplication::style()) {}
    bool changesWhatRecipesStartFrom(const QObject* watched, const QEvent* event) const;
    void renewAll();
    void renew(QWidget* widget, const QPalette& desktop);

    QHash<const QWidget*, OwnPalette::Recipe> m_recipes;
    QPointer<QStyle> m_style; // the application's style the palettes were last made under
    bool m_renewalDue = false;
};

Recipes& Recipes::instance()
{
    static QPointer<Recipes> recipes;
    if (!recipes) {
        recipes = new Recipes(qApp);
        qApp->installEventFilter(recipes);
    }
    return *recipes;
}

void Recipes::hold(QWidget* widget, OwnPalette::Recipe recipe)
{
    if (!m_recipes.contains(widget))
        connect(widget, &QObject::destroyed, this, [this, widget] { m_recipes.remove(widget); });
    m_recipes.insert(widget, std::move(recipe));
}

const OwnPalette::Recipe* Recipes::find(const QWidget* widget) const
{
    const auto found = m_recipes.constFind(widget);
    return found == m_recipes.constEnd() ? nullptr : &found.value();
}

void Recipes::apply(QWidget* widget, const OwnPalette::Recipe& recipe) const
{
    widget->setPalette(QPalette()); // back to what it inherits, which recipe starts from
    widget->setPalette(recipe(widget->palette()));
}

// A desktop theme tells a change by a theme change to every widget; the palette and the
// style by their own events. A theme may give the widgets their palettes only after it has
// sent these (qt6ct does), so the renewal comes once all that is done.
bool Recipes::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_renewalDue && changesWhatRecipesStartFrom(watched, event)) {
        m_renewalDue = true;
        QMetaObject::invokeMethod(
            this, [this] { renewAll(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// A widget's palette changing (a PaletteChange) follows from these or is the program's own
// doing, this renewal's among them. A change of the application's palette is told to the
// application first; Qt then passes it on to each window, a widget made without a parent
// and never shown among them, after the events already queued, the renewal too: those
// copies are the same change. A style change reaches every
// widget when the application takes another style, but also a widget and its children
// whenever a style sheet is set on it, which changes nothing a recipe starts from: only a
// style other than the last one counts.
bool Recipes::changesWhatRecipesStartFrom(const QObject* watched, const QEvent* event) const
{
    switch (event->type()) {
    case QEvent::ThemeChange: return true;
    case QEvent::ApplicationPaletteChange: return watched == qApp;
    case QEvent::StyleChange: return QApplication::style() != m_style;
    default: return false;
    }
}

void Recipes::renewAll()
{
    m_renewalDue = false;
    m_style = QApplication::style();
    const QPalette desktop = QApplication::palette();
    for (QWidget* window : QApplication::topLevelWidgets())
        renew(window, desktop);
}

// Parents before their children, which inherit from them. A palette of the widget's own
// that is the desktop's whole is one a theme gave it: the widget inherits again, as it did.
// A window that has none takes the desktop's new palette now: Qt tells it of the change only
// after this renewal, and what its children's recipes start from is its palette.
void Recipes::renew(QWidget* widget, const QPalette& desktop)
{
    if (const OwnPalette::Recipe* recipe = find(widget))
        apply(widget, *recipe);
    else if (widget->testAttribute(Qt::WA_SetPalette) ? widget->palette() == desktop : widget->isWindow())
        widget->setPalette(QPalette());
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && !inner->isWindow())
            renew(inner, desktop);
    }
}

} // namespace

void OwnPalette::set(QWidget* widget, Recipe recipe)
{
    Recipes& recipes = Recipes::instance();
    recipes.apply(widget, recipe);
    recipes.hold(widget, std::move(recipe));
}

void OwnPalette::setColours(QWidget* widget, const QList<std::pair<QPalette::ColorRole, QColor>>& colours)
{
    set(widget, [colours](QPalette palette) {
        for (const auto& [role, colour] : colours)
            palette.setColor(role, colour);
        return palette;
    });
}

OwnPalette::Recipe OwnPalette::of(const QWidget* widget)
{
    if (const Recipe* recipe = Recipes::instance().find(widget))
        return *recipe;
    return [](QPalette inherited) { return inherited; };
}
