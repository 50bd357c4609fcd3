/*
 * Builds the application's menus from a tree of MenuItem actions and routes each choice and each
 * enabling to handlers registered per owner object. MenuBar holds the top-level MenuItems, and
 * createMenuBar turns them into a QMenuBar whose application menu gathers items by kind, with a
 * mnemonic letter marked on each title. A triggered item climbs its parents to the MenuBar, which
 * tries the front window's handler first, then the application's. Enabling is recomputed before
 * any menu shows, and also before a key press that matches an item's key equivalent is tried as a
 * shortcut. Owners are kept by pointer and forgotten when destroyed.
 */
#include "framework/MenuItems.h"

#include "framework/KeyboardAccess.h"
#include "framework/RuntimeException.h"
#include "framework/WholeMenuBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

// Every word but the last is a modifier, trimmed and compared without case; the last is the key in
// portable text. For example "Cmd+Option+S" gives Ctrl+Alt+S and "k" gives K with no modifiers. An
// empty string gives an empty sequence, and an unknown modifier or a bad key throws.
QKeySequence keySequenceFor(const QString& keyEquivalent)
{
    if (keyEquivalent.isEmpty())
        return {};
    static const QHash<QString, Qt::KeyboardModifier> modifierWords = {
        {"cmd", Qt::ControlModifier},
        {"shift", Qt::ShiftModifier},
        {"option", Qt::AltModifier},
        {"control", Qt::MetaModifier},
    };
    const QStringList words = keyEquivalent.split('+');
    Qt::KeyboardModifiers modifiers;
    // Stopping one short of the end leaves the last word for the key.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        const auto modifier = modifierWords.constFind(words[i].trimmed().toLower());
        if (modifier == modifierWords.constEnd())
            throw UnsupportedFormatException("Unknown modifier in key equivalent: " + keyEquivalent);
        modifiers |= *modifier;
    }
    const QKeySequence key = QKeySequence::fromString(words.last().trimmed(), QKeySequence::PortableText);
    // A trailing '+' leaves an empty last word, so count() is 0 and this throws.
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown || key[0].keyboardModifiers() != Qt::NoModifier)
        throw UnsupportedFormatException("Unknown key in key equivalent: " + keyEquivalent);
    return QKeySequence(QKeyCombination(modifiers, key[0].key()));
}

// Each title takes its first letter not already taken by an earlier title, compared without case,
// or a null character when every letter is taken. For example "App", "Edit", "Add" give 'A', 'E',
// 'd'.
QList<QChar> mnemonicLetters(const QStringList& titles)
{
    QList<QChar> letters;
    QString taken;
    for (const QString& title : titles) {
        QChar letter;
        for (const QChar c : title) {
            if (c.isLetter() && !taken.contains(c, Qt::CaseInsensitive)) {
                letter = c;
                taken += c;
                break;
            }
        }
        letters << letter;
    }
    return letters;
}

// ---- MenuItem -------------------------------------------------------------------

MenuItem::MenuItem(const QString& name, const QString& text, QObject* parent) : QAction(parent), m_text(text)
{
    setObjectName(name);
    setSeparator(isSeparatorItem());
    refreshShownText();
    // A choice of the item goes to the handlers of the menu bar that holds it.
    connect(this, &QAction::triggered, this, [this] {
        // Items are reparented by append, so the chain runs item, menu, bar. An item with no
        // MenuBar above it does nothing when chosen.
        for (QObject* o = this->parent(); o; o = o->parent()) {
            if (auto* bar = qobject_cast<MenuBar*>(o)) {
                bar->dispatch(this->name());
                return;
            }
        }
    });
}

void MenuItem::setText(const QString& text)
{
    m_text = text;
    refreshShownText();
}

void MenuItem::setEnabled(bool on)
{
    m_enabled = on;
    QAction::setEnabled(on);
}

void MenuItem::setKeyboardShortcut(const QString& keyEquivalent)
{
    // Parsed before anything is stored, so a throw leaves the old shortcut and key equivalent in
    // place.
    const QKeySequence sequence = keySequenceFor(keyEquivalent);
    m_keyEquivalent = keyEquivalent;
    setShortcut(sequence);
    // The key works in every window of the application, not only in the one holding the menu bar.
    setShortcutContext(Qt::ApplicationShortcut);
}

void MenuItem::append(MenuItem* item)
{
    if (!item)
        throw NilObjectException("MenuItem.append");
    // This parenting is what lets a triggered item find its MenuBar by walking up its parents.
    item->setParent(this);
    m_items.append(item);
}

MenuItem* MenuItem::item(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw OutOfBoundsException(QString("MenuItem.item(%1)").arg(index));
    return m_items[index];
}

PrefsMenuItem::PrefsMenuItem(const QString& name, const QString& text, QObject* parent) : MenuItem(name, text, parent)
{
    // A virtual call made in MenuItem's constructor reaches MenuItem's own shownText, so the text
    // is refreshed again here.
    refreshShownText();
}

QString PrefsMenuItem::shownText() const
{
    return QStringLiteral("Preferences…");
}

QuitMenuItem::QuitMenuItem(const QString& name, const QString& text, const QString& applicationName, QObject* parent)
    : MenuItem(name, text, parent), m_applicationName(applicationName)
{
    refreshShownText();
}

QString QuitMenuItem::shownText() const
{
    return "Quit " + m_applicationName;
}

// ---- MenuBar --------------------------------------------------------------------

MenuBar::MenuBar(const QString& applicationName, QObject* parent) : QObject(parent), m_applicationName(applicationName)
{
    // Without an application object there is no filter, and key equivalents then skip the enabling
    // pass.
    if (qApp)
        qApp->installEventFilter(this);
}

MenuBar::~MenuBar()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void MenuBar::append(MenuItem* menu)
{
    if (!menu)
        throw NilObjectException("MenuBar.append");
    menu->setParent(this);
    m_menus.append(menu);
}

MenuItem* MenuBar::child(const QString& name) const
{
    for (MenuItem* menu : m_menus) {
        // Looks only at the top-level menus; findItem searches deeper.
        if (menu->name() == name)
            return menu;
    }
    return nullptr;
}

namespace {

// The first item below the menu, depth first in menu order, that `holds`; nullptr
// when none does.
MenuItem* firstBelow(const MenuItem* menu, const std::function<bool(MenuItem*)>& holds)
{
    for (MenuItem* item : menu->items()) {
        if (holds(item))
            return item;
        if (MenuItem* below = firstBelow(item, holds))
            return below;
    }
    return nullptr;
}

} // namespace

MenuItem* MenuBar::firstItemWhere(const std::function<bool(MenuItem*)>& holds) const
{
    for (const MenuItem* menu : m_menus) {
        if (MenuItem* item = firstBelow(menu, holds))
            return item;
    }
    return nullptr;
}

MenuItem* MenuBar::findItem(const QString& name) const
{
    if (MenuItem* menu = child(name))
        return menu;
    return firstItemWhere([&name](const MenuItem* item) { return item->name() == name; });
}

// Every item below the top-level menus, depth first in menu order.
QList<MenuItem*> MenuBar::allItems() const
{
    QList<MenuItem*> found;
    // The predicate never holds, so the search visits every item and records each one on the way.
    firstItemWhere([&found](MenuItem* item) {
        found.append(item);
        return false;
    });
    return found;
}

QMenuBar* MenuBar::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    QMenu* applicationMenu = bar->addMenu(m_applicationName);
    connect(applicationMenu, &QMenu::aboutToShow, this, &MenuBar::updateEnabling);
    // The groups appear in this order, each preceded by a separator.
    for (MenuItem::Kind kind : {MenuItem::Kind::ApplicationMenu, MenuItem::Kind::Preferences, MenuItem::Kind::Quit}) {
        applicationMenu->addSeparator();
        for (MenuItem* item : allItems()) {
            if (item->kind() == kind)
                applicationMenu->addAction(item);
        }
    }
    for (MenuItem* menu : m_menus)
        bar->addMenu(createMenu(menu, bar));
    // The titles list the application menu first and then m_menus, which is the same order as
    // bar->actions(), so titles, letters and shown line up index by index.
    QStringList titles{m_applicationName};
    for (MenuItem* menu : m_menus)
        titles << menu->text();
    const QList<QChar> letters = mnemonicLetters(titles);
    const QList<QAction*> shown = bar->actions();
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setText(KeyboardAccess::captionWithMnemonic(titles[i], letters[i]));
    WholeMenuBar::keep(bar);
    return bar;
}

// Items of the application-menu kinds are shown in the application menu instead.
// Separators left first, last or doubled by that are collapsed by the menu.
QMenu* MenuBar::createMenu(MenuItem* menu, QWidget* parent)
{
    auto* shown = new QMenu(menu->text(), parent);
    shown->setSeparatorsCollapsible(true);
    connect(shown, &QMenu::aboutToShow, this, &MenuBar::updateEnabling);
    for (MenuItem* item : menu->items()) {
        // Items of any other kind appear only in the application menu. Items with children become
        // submenus.
        if (item->kind() != MenuItem::Kind::Plain)
            continue;
        if (item->count() > 0)
            shown->addMenu(createMenu(item, shown));
        else
            shown->addAction(item);
    }
    return shown;
}

MenuBar::Owner& MenuBar::ownerEntry(QObject* owner)
{
    if (!owner)
        throw NilObjectException("MenuBar: no owner");
    // The destroyed connection is made only once per owner, on its first entry, and removes the
    // entry so a dead pointer is never matched. operator[] below creates a default entry on first
    // use.
    if (!m_owners.contains(owner)) {
        connect(owner, &QObject::destroyed, this, [this, owner] { m_owners.remove(owner); });
    }
    return m_owners[owner];
}

void MenuBar::bindHandler(QObject* owner, const QString& itemName, Handler handler)
{
    ownerEntry(owner).handlers.insert(itemName, std::move(handler));
}

void MenuBar::setEnabler(QObject* owner, Enabler enabler)
{
    ownerEntry(owner).enabler = std::move(enabler);
}

bool MenuBar::hasHandler(const QObject* owner, const QString& itemName) const
{
    const auto entry = m_owners.constFind(owner);
    return entry != m_owners.constEnd() && entry->handlers.contains(itemName);
}

// The window in front owns the choice; without one, the application does.
QObject* MenuBar::frontOwner() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return QCoreApplication::instance();
}

void MenuBar::runEnabler(const QObject* owner) const
{
    const auto entry = m_owners.constFind(owner);
    if (entry != m_owners.constEnd() && entry->enabler)
        entry->enabler();
}

bool MenuBar::runHandler(const QObject* owner, const QString& itemName) const
{
    const auto entry = m_owners.constFind(owner);
    if (entry == m_owners.constEnd())
        return false;
    const auto handler = entry->handlers.constFind(itemName);
    // A handler that returns false counts as not handled, so dispatch goes on to the application's
    // handler.
    return handler != entry->handlers.constEnd() && (*handler)();
}

void MenuBar::updateEnabling()
{
    const QObject* application = QCoreApplication::instance();
    const QObject* front = frontOwner();
    for (MenuItem* item : allItems()) {
        // An auto-enabled item is on exactly when the front owner or the application has a handler
        // for it. The enablers run afterwards, so they can overrule this.
        if (!item->isSeparatorItem() && item->autoEnable())
            item->setEnabled(hasHandler(front, item->name()) || hasHandler(application, item->name()));
    }
    runEnabler(application);
    // When no window is active the front owner is the application itself, and its enabler must not
    // run twice.
    if (front != application)
        runEnabler(front);
}

bool MenuBar::dispatch(const QString& itemName)
{
    const QObject* application = QCoreApplication::instance();
    const QObject* front = frontOwner();
    // The front window's handler wins; the application's handler is tried only when the window has
    // none or declines.
    if (front != application && runHandler(front, itemName))
        return true;
    return runHandler(application, itemName);
}

// Key equivalents are tried by the shortcut map right after this override event;
// bringing the items up to date first lets the enabling decide, as it does for
// a menu that opens.
bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only refreshes the items and never consumes the event.
    if (event->type() == QEvent::ShortcutOverride && matchesKeyEquivalent(static_cast<QKeyEvent*>(event)))
        updateEnabling();
    return QObject::eventFilter(watched, event);
}

bool MenuBar::matchesKeyEquivalent(const QKeyEvent* event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (MenuItem* item : allItems()) {
        // The whole key combination is compared, so the modifiers must match as well.
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            return true;
    }
    return false;
}
