#pragma once

#include <QList>
#include <QString>

// The user's login items: the XDG autostart entries ($XDG_CONFIG_HOME/autostart,
// by default ~/.config/autostart). An entry whose Exec names the executable in a
// bundle's Contents/MacOS is that bundle's login item; membership goes by bundle
// path. An entry the desktop has switched off (Hidden=true or
// X-GNOME-Autostart-enabled=false) is no login item; adding that bundle again
// switches its entry back on. The list is read when it is made.
class LoginItems {
public:
    LoginItems();

    int Count() const { return int(m_entries.size()); }
    // The bundle of the item at index (from 0); "" when the item has none that exists
    // (another program's entry, or an application that was deleted).
    QString File(int index) const;
    // Adds a login item for the bundle; the hide flag has no meaning here. A failure
    // is logged, and error (when given) says why.
    bool AddFile(const QString& bundle, bool hide, QString* error = nullptr);
    // Removes the item at index; answers success, as AddFile does.
    bool Remove(int index, QString* error = nullptr);

    static QString autostartFolder();

private:
    struct Entry {
        QString file;
        QString bundle;
        bool enabled = true;
    };
    QList<Entry> m_entries;
};
