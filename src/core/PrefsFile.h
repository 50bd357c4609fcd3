#pragma once

#include "formats/SvPrefsLines.h"
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

struct WindowFrame {
    int top = 0, left = 0, width = 0, height = 0;
    bool operator==(const WindowFrame&) const = default;
};

// What "SV Prefs" holds besides the MainModule variables: the windows' state and
// the values the start-up uses once.
struct PrefsWindowState {
    WindowFrame mainFrame;
    QString columnWidths;  // as the library list reports and accepts them
    QString selectedEntry; // entry name of the selected row, "" for none
    bool drawerOpen = false;
    int headingIndex = -1; // sorted column, -1 for none
    int sortDirection0 = 0, sortDirection1 = 0;
    int listScroll = 0, infoListScroll = 0;
    bool thumbNailMode = false;
    int libListRowHeight = 0;
    std::optional<WindowFrame> searchFrame;              // none: as designed
    QString resultsColumnWidths, searchListColumnWidths; // "": as designed
    std::optional<int> searchTab;                        // none: as designed
    int drawerHeight = 0;
    bool operator==(const PrefsWindowState&) const = default;
};

// The sizes of the windows the state goes to, so that a stored value outside them
// is brought back into range instead of failing.
struct PrefsLimits {
    int columnCount = 2;                                  // columns of the library list
    int searchTabCount = std::numeric_limits<int>::max(); // tabs of the search window
    int drawerMinHeight = 0, drawerMaxHeight = std::numeric_limits<int>::max();
};

// Finds the applications that the location lines name; never asks the user.
class AppLocator {
public:
    virtual ~AppLocator() = default;
    virtual FolderItem validateApp(const FolderItem& app, const QString& creatorCode) const = 0;
    virtual QString getCreatorCode(const FolderItem& app) const = 0;
};

// "SV Prefs": 48 positional lines of UTF-8 text, each ended by a carriage return.
// The companions read some of its lines at any time, so it is always replaced whole.
class PrefsFile {
public:
    static constexpr int lineCount = SvPrefsLines::lineCount;
    static constexpr int minMainWidth = 550;
    static constexpr int maxRowHeight = 72;
    static constexpr int pathModeCount = 4;
    static constexpr int prefsPageCount = 6;

    // Exactly lineCount lines: missing ones are empty, text after the last is dropped.
    static QStringList splitLines(const QByteArray& bytes);
    static QByteArray joinLines(const QStringList& lines);

    // Sets the MainModule variables from the lines, in line order, and answers the
    // window state they hold.
    static PrefsWindowState read(const QStringList& lines, const PrefsLimits& limits, const AppLocator& locator);
    // The lines for the current MainModule variables and the given window state. An
    // application variable that holds nothing takes its factory location first.
    static QStringList write(const PrefsWindowState& state);

    // Replaces the file whole (written through a link to a file of the user's); the
    // previous file stays when that fails, and error says why.
    static bool save(const FolderItem& file, const QStringList& lines, QString* error = nullptr);

    // The library list's column widths: the first two, then 0 for every further column.
    static QString columnWidths(const QString& firstTwo, int columnCount);

    // The lowest row height of a path mode.
    static int minRowHeightFor(int pathMode) { return pathMode == 0 ? 21 : 36; }

    // The log's form of the file: the title, two carriage returns, then the text
    // indented by one tab per line.
    static QString dumpText(const QString& title, const QByteArray& bytes);
};
