#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QMenuBar;
class QKeyEvent;
class QWidget;

// Turns a key equivalent in the menu bar's notation ("Cmd+Shift+R", "Control+L")
// into a key sequence: Command is Ctrl, Option is Alt, Control is Meta. Empty for
// an empty notation; throws UnsupportedFormatException for one it cannot read.
QKeySequence keySequenceFor(const QString& keyEquivalent);

// The Alt letters of one menu bar's titles, in their order: for each title the first
// of its letters that no title before it took (compared without regard to case), or
// a null character when every one of them is taken.
QList<QChar> mnemonicLetters(const QStringList& titles);

// One menu or menu item of the menu bar: a named command with its title, key
// equivalent, enabled and visible state. A top-level menu is an item with items of
// its own. An item whose text is "-" is a separator.
class MenuItem : public QAction {
    Q_OBJECT
public:
    enum class Kind { Plain, ApplicationMenu, Preferences, Quit };

    MenuItem(const QString& name, const QString& text, QObject* parent = nullptr);

    virtual Kind kind() const { return Kind::Plain; }

    QString name() const { return objectName(); }
    // The item's own title. These hide QAction's, so that the application-menu
    // kinds keep their title while they show the platform's caption.
    QString text() const { return m_text; }
    void setText(const QString& text);
    // The item's enabled state, kept while the item is invisible (QAction reports an
    // invisible action as disabled). An invisible item is not chosen either way.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    QString keyboardShortcut() const { return m_keyEquivalent; }
    void setKeyboardShortcut(const QString& keyEquivalent);
    bool autoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool on) { m_autoEnable = on; }
    bool isSeparatorItem() const { return m_text == QLatin1String("-"); }

    // The items of a menu, in the order they were appended.
    void append(MenuItem* item);
    int count() const { return int(m_items.size()); }
    MenuItem* item(int index) const;
    const QList<MenuItem*>& items() const { return m_items; }

protected:
    // The caption the item shows: none for a separator; the application-menu kinds
    // show the platform's own.
    virtual QString shownText() const { return isSeparatorItem() ? QString() : m_text; }
    void refreshShownText() { QAction::setText(shownText()); }

private:
    QString m_text;
    QString m_keyEquivalent;
    bool m_autoEnable = true;
    bool m_enabled = true;
    QList<MenuItem*> m_items;
};

// An item shown in the application menu (the About item).
class AppleMenuItem : public MenuItem {
    Q_OBJECT
public:
    using MenuItem::MenuItem;
    Kind kind() const override { return Kind::ApplicationMenu; }
};

// The preferences command, shown in the application menu as "Preferences…".
class PrefsMenuItem : public MenuItem {
    Q_OBJECT
public:
    PrefsMenuItem(const QString& name, const QString& text, QObject* parent = nullptr);
    Kind kind() const override { return Kind::Preferences; }

protected:
    QString shownText() const override;
};

// The Quit command, shown in the application menu as "Quit <application>".
class QuitMenuItem : public MenuItem {
    Q_OBJECT
public:
    QuitMenuItem(const QString& name, const QString& text, const QString& applicationName, QObject* parent = nullptr);
    Kind kind() const override { return Kind::Quit; }

protected:
    QString shownText() const override;

private:
    QString m_applicationName;
};

// The application's menu bar: the named menus and items, one model for every window
// that shows it (each window gets its own QMenuBar over the same actions), the
// menu handlers bound to items by name, and the enabling that runs before a menu
// opens or a key equivalent is tried.
//
// Handlers and enablers belong to an owner: a top-level window, or the application
// object. A chosen item runs the active window's handler first; when there is none
// or it answers false, the application's. Before a menu opens or a key equivalent
// is tried, every auto-enabled item is enabled exactly when the active window or
// the application has a handler for it; then the application's enabler runs, then
// the active window's, which has the last word.
class MenuBar : public QObject {
    Q_OBJECT
public:
    explicit MenuBar(const QString& applicationName, QObject* parent = nullptr);
    ~MenuBar() override;

    QString applicationName() const { return m_applicationName; }

    void append(MenuItem* menu);
    const QList<MenuItem*>& menus() const { return m_menus; }
    // A top-level menu by name, or nullptr.
    MenuItem* child(const QString& name) const;
    // Any menu or item by name, searched through every menu; nullptr when none.
    MenuItem* findItem(const QString& name) const;

    // A menu-bar widget for a window: the application menu first, then the menus, each
    // title opened by Alt and its letter (mnemonicLetters), its text unchanged. The
    // window keeps room for every title (WholeMenuBar).
    QMenuBar* createMenuBar(QWidget* window);

    using Handler = std::function<bool()>;
    using Enabler = std::function<void()>;
    void bindHandler(QObject* owner, const QString& itemName, Handler handler);
    void setEnabler(QObject* owner, Enabler enabler);
    bool hasHandler(const QObject* owner, const QString& itemName) const;

    // Brings every item up to date now (the program's request for a menu update).
    void updateEnabling();
    // Runs the handlers of the named item as a choice of it would.
    bool dispatch(const QString& itemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Owner {
        QHash<QString, Handler> handlers;
        Enabler enabler;
    };
    Owner& ownerEntry(QObject* owner);
    QObject* frontOwner() const;
    void runEnabler(const QObject* owner) const;
    bool runHandler(const QObject* owner, const QString& itemName) const;
    bool matchesKeyEquivalent(const QKeyEvent* event) const;
    // The first item below the top-level menus, depth first in menu order, that
    // `holds`; nullptr when none does.
    MenuItem* firstItemWhere(const std::function<bool(MenuItem*)>& holds) const;
    QList<MenuItem*> allItems() const;
    QMenu* createMenu(MenuItem* menu, QWidget* parent);

    QString m_applicationName;
    QList<MenuItem*> m_menus;
    QHash<const QObject*, Owner> m_owners;
};
