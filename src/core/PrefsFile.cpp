/*
 * Converts "SV Prefs" between its bytes, its 48 positional lines, and the MainModule variables
 * plus a PrefsWindowState. splitLines and joinLines handle the bytes and always give or take
 * exactly lineCount lines. read walks the lines in order, sets the MainModule variables as a side
 * effect, brings every value back into range or to a default, and checks application locations
 * through the AppLocator. write produces the lines in the same positions from those variables and
 * a window state, and save hands the joined bytes to KeptFile.
 */
#include "core/PrefsFile.h"

#include "core/MainModulePrefs.h"
#include "formats/SvPrefsLines.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"

#include <algorithm>
#include <limits>

using namespace MainModule;
using SvPrefsLines::Line;

namespace {

// The leading decimal number of a text (after blanks, with a sign), 0 when there is
// none, held to 32 bits. Only ASCII blanks and digits count.
int leadingInt(const QString& text)
{
    // Blanks are the space and the control characters tab through carriage return (tab, line feed,
    // vertical tab, form feed, carriage return).
    const auto isBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text.at(begin)))
        ++begin;
    qsizetype end = begin;
    if (end < text.size() && (text.at(end) == u'+' || text.at(end) == u'-'))
        ++end;
    // Digits are counted from after the optional sign, so a lone sign or a sign followed by a
    // letter yields 0, the same as no number.
    const qsizetype digits = end;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    if (end == digits)
        return 0;
    // The slice keeps the sign. For "  -12abc" it is "-12", which gives -12; "99999999999" fits 64
    // bits and is clamped to 2147483647.
    const QStringView number = QStringView(text).sliced(begin, end - begin);
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    if (!ok) // more digits than 64 bits hold
        return number.startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int field(const QString& line, QChar separator, int index)
{
    // A missing section is an empty text and so gives 0; for "10,20", index 1 gives 20 and index 2
    // gives 0.
    return leadingInt(line.section(separator, index, index));
}

int inRangeOr(int value, int low, int high, int fallback)
{
    // For example, inRangeOr(7, 0, 3, 1) gives 1, and inRangeOr(3, 0, 3, 1) gives 3.
    return value >= low && value <= high ? value : fallback;
}

QString joined(std::initializer_list<int> values, QChar separator)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(separator);
}

WindowFrame frameOf(const QString& line)
{
    // The field order top, left, width, height is the same one frameLine writes.
    return {field(line, u',', 0), field(line, u',', 1), field(line, u',', 2), field(line, u',', 3)};
}

QString frameLine(const WindowFrame& frame)
{
    return joined({frame.top, frame.left, frame.width, frame.height}, u',');
}

// An application named by a location line; a path that names nothing is no location.
FolderItem locationOf(const QString& line)
{
    if (line.isEmpty())
        return {};
    FolderItem item(line);
    return item.exists() ? item : FolderItem();
}

// An empty line gives the factory location without checking that it exists; a stored path is
// checked by locationOf.
FolderItem locationOr(const QString& line, const FolderItem& factory)
{
    return line.isEmpty() ? factory : locationOf(line);
}

QString locationLine(FolderItem& app, const FolderItem& factory)
{
    // This changes the caller's variable: an application that holds nothing takes the factory
    // location, so after write the MainModule variable holds what was written.
    if (!app)
        app = factory;
    return app ? app.absolutePath() : QString();
}

// Line 4: a bundle that carries an iMovie code is kept as it is; anything else is
// replaced by the iMovie the system knows, if any.
void readIMovie(const QString& line, const AppLocator& locator)
{
    iMovieApp = locationOf(line);
    iMovieCreatorCode = locator.getCreatorCode(iMovieApp);
    // The creator code is compared without regard to case, so any casing of either code keeps the
    // stored bundle.
    const bool isIMovie = iMovieCreatorCode.compare(QLatin1String("spls"), Qt::CaseInsensitive) == 0
                       || iMovieCreatorCode.compare(QLatin1String("Hway"), Qt::CaseInsensitive) == 0;
    if (isIMovie)
        return;
    // Otherwise an application is looked for with the first code and then with the second; when
    // neither is found, the code is still set to "Hway".
    iMovieApp = locator.validateApp(iMovieApp, QStringLiteral("spls"));
    if (!iMovieApp)
        iMovieApp = locator.validateApp(FolderItem(), QStringLiteral("Hway"));
    iMovieCreatorCode = iMovieApp ? locator.getCreatorCode(iMovieApp) : QStringLiteral("Hway");
}

} // namespace

QStringList PrefsFile::splitLines(const QByteArray& bytes)
{
    // Lenient where the companions are strict: a file edited elsewhere still gives
    // every value it holds.
    QStringList lines = SvPrefsLines::split(QString::fromUtf8(bytes), SvPrefsLines::LineEnds::Any);
    // For example, 50 lines are cut to 48, and 3 lines are padded with 45 empty ones.
    if (lines.size() > lineCount)
        lines.resize(lineCount);
    while (lines.size() < lineCount)
        lines << QString();
    return lines;
}

QByteArray PrefsFile::joinLines(const QStringList& lines)
{
    QByteArray bytes;
    for (int i = 0; i < lineCount; ++i) {
        // value() gives an empty text for an index past the list, and every slot ends with a
        // carriage return, so the result always has 48 line ends.
        const QString line = lines.value(i);
        // A value holding a line end would shift every following line.
        if (!line.contains(u'\r') && !line.contains(u'\n'))
            bytes += line.toUtf8();
        bytes += '\r';
    }
    return bytes;
}

PrefsWindowState PrefsFile::read(const QStringList& lines, const PrefsLimits& limits, const AppLocator& locator)
{
    // Line numbers are 1-based as in the file; splitLines has already made every one of them
    // exist.
    const auto line = [&lines](int number) { return lines.value(number - 1); };
    const auto integer = [&line](int number) { return leadingInt(line(number)); };
    const auto boolean = [&line](int number) { return bVal(line(number)); };
    PrefsWindowState state;

    state.mainFrame = frameOf(line(1));
    // A stored width below 550 is raised to 550.
    state.mainFrame.width = std::max(state.mainFrame.width, minMainWidth);
    const QString widths = line(2);
    // Blanks around a width mean nothing; kept, they would grow by one each run.
    state.columnWidths = columnWidths(widths.section(u',', 0, 0).trimmed() + QStringLiteral(", ")
                                          + widths.section(u',', 1, 1).trimmed(),
                                      limits.columnCount);
    // The creator code is set before validateApp uses it, and it stays "iPho" whether or not an
    // application is found.
    iPhotoCreatorCode = QStringLiteral("iPho");
    iPhotoApp = locator.validateApp(locationOf(line(Line::IPhotoApp)), iPhotoCreatorCode);
    readIMovie(line(Line::IMovieApp), locator);
    state.selectedEntry = line(Line::SelectedEntry);
    // A path mode outside 0 to 3 becomes 1, and a preferences page outside 0 to 5 becomes 0.
    pathMode = inRangeOr(integer(6), 0, pathModeCount - 1, 1);
    state.drawerOpen = boolean(7);
    whichPrefsPage = inRangeOr(integer(8), 0, prefsPageCount - 1, 0);
    ReturnKeySelect = boolean(9);
    EnterKeySelect = boolean(10);
    DoubleClickSelect = boolean(11);
    ConfirmDelete = boolean(12);
    ColorFeedback = boolean(13);
    HelpTags = boolean(14);
    QuitOnSelect = boolean(15);
    OnSelect = integer(16);
    OnStartup = integer(17);
    // An index outside -1 to columnCount - 1 means no sorted column; the sort directions are then
    // not read and stay 0.
    state.headingIndex = inRangeOr(integer(18), -1, limits.columnCount - 1, -1);
    if (state.headingIndex > -1) {
        state.sortDirection0 = field(line(19), u',', 0);
        state.sortDirection1 = field(line(19), u',', 1);
    }
    librarySortMode = {field(line(20), u',', 0), field(line(20), u',', 1)};
    ResetDefault = boolean(21);
    DockMenuPrefs = integer(22);
    // Each read adds one to the launch count, except at the largest int, where it stays so that it
    // cannot overflow.
    launchCount = integer(23) == std::numeric_limits<int>::max() ? integer(23) : integer(23) + 1;
    supressTipEmptyFolder = boolean(24);
    supressTipNonLibrary = boolean(25);
    supressTipWelcome = boolean(26);
    supressTipRegisterQuit = boolean(27);
    AttemptMountAtStartup = boolean(28);
    // A negative scroll position is read as 0.
    state.listScroll = std::max(field(line(29), u';', 0), 0);
    state.infoListScroll = std::max(field(line(29), u';', 1), 0);
    iDVDCreatorCode = QStringLiteral("iDVD");
    iDVDApp = locator.validateApp(locationOr(line(Line::IDVDApp), FDiDVDApp), iDVDCreatorCode);
    state.thumbNailMode = boolean(31);
    // The height is clamped between the path mode's minimum and 72; for example, 10 in path mode 1
    // becomes 36, and 90 becomes 72.
    state.libListRowHeight = std::clamp(integer(32), minRowHeightFor(pathMode), maxRowHeight);
    QuitOnSelect2 = line(33).isEmpty() ? (QuitOnSelect ? 3 : 0) : integer(33);
    LockiApps = false;
    checkVersionAtStartup = line(35).isEmpty() ? FDcheckVersionAtStartup : boolean(35);
    searchList = line(36).isEmpty() ? FDSearchList : line(36);
    // An empty line leaves searchFrame as none, which write turns back into an empty line.
    if (!line(37).isEmpty())
        state.searchFrame = frameOf(line(37));
    state.resultsColumnWidths = line(38);
    state.searchListColumnWidths = line(39);
    if (!line(40).isEmpty())
        state.searchTab = inRangeOr(integer(40), 0, limits.searchTabCount - 1, 0);
    iWebCreatorCode = QStringLiteral("iweb");
    iWebApp = locator.validateApp(locationOr(line(Line::IWebApp), FDiWebApp), iWebCreatorCode);
    saveIPhotoPrefs = boolean(42);
    // A height outside the drawer's limits becomes the minimum height.
    state.drawerHeight = inRangeOr(integer(43), limits.drawerMinHeight, limits.drawerMaxHeight, limits.drawerMinHeight);
    supressTipAmpersands = boolean(44);
    ShvMMode = boolean(45);
    ShvMLogin = boolean(46);
    registerOnQuitLib = line(Line::RegisterOnQuitLib);
    apertureCreatorCode = QStringLiteral("fstp");
    apertureApp = locator.validateApp(locationOr(line(Line::ApertureApp), FDapertureApp), apertureCreatorCode);
    return state;
}

QStringList PrefsFile::write(const PrefsWindowState& state)
{
    LockiApps = false;
    const auto searchFrame = state.searchFrame ? frameLine(*state.searchFrame) : QString();
    const auto searchTab = state.searchTab ? QString::number(*state.searchTab) : QString();
    // The entries must stay in read's line order: 48 texts, where the position of each is its line
    // number minus one.
    return {
        frameLine(state.mainFrame),
        state.columnWidths,
        locationLine(iPhotoApp, FDiPhotoApp),
        locationLine(iMovieApp, FDiMovieApp),
        state.selectedEntry,
        QString::number(pathMode),
        bStr(state.drawerOpen),
        QString::number(whichPrefsPage),
        bStr(ReturnKeySelect),
        bStr(EnterKeySelect),
        bStr(DoubleClickSelect),
        bStr(ConfirmDelete),
        bStr(ColorFeedback),
        bStr(HelpTags),
        bStr(QuitOnSelect),
        QString::number(OnSelect),
        QString::number(OnStartup),
        QString::number(state.headingIndex),
        joined({state.sortDirection0, state.sortDirection1}, u','),
        joined({librarySortMode.value(0), librarySortMode.value(1)}, u','),
        bStr(ResetDefault),
        QString::number(DockMenuPrefs),
        QString::number(launchCount),
        bStr(supressTipEmptyFolder),
        bStr(supressTipNonLibrary),
        bStr(supressTipWelcome),
        bStr(supressTipRegisterQuit),
        bStr(AttemptMountAtStartup),
        joined({state.listScroll, state.infoListScroll}, u';'),
        locationLine(iDVDApp, FDiDVDApp),
        bStr(state.thumbNailMode),
        QString::number(state.libListRowHeight),
        QString::number(QuitOnSelect2),
        bStr(LockiApps),
        bStr(checkVersionAtStartup),
        searchList,
        searchFrame,
        state.resultsColumnWidths,
        state.searchListColumnWidths,
        searchTab,
        locationLine(iWebApp, FDiWebApp),
        bStr(saveIPhotoPrefs),
        QString::number(state.drawerHeight),
        bStr(supressTipAmpersands),
        bStr(ShvMMode),
        bStr(ShvMLogin),
        registerOnQuitLib,
        locationLine(apertureApp, FDapertureApp),
    };
}

QString PrefsFile::columnWidths(const QString& firstTwo, int columnCount)
{
    // For four columns, "a, b" becomes "a, b, 0, 0"; a count of two or fewer adds nothing.
    return firstTwo + QStringLiteral(", 0").repeated(std::max(columnCount - 2, 0));
}

bool PrefsFile::save(const FolderItem& file, const QStringList& lines, QString* error)
{
    return KeptFile::write(file.posixPath(), joinLines(lines), error);
}

QString PrefsFile::dumpText(const QString& title, const QByteArray& bytes)
{
    // For example, "a\rb" becomes the title, two carriage returns and a tab, then "a\r\tb".
    return title + QStringLiteral("\r\r\t")
         + FileName::shown(FileName::decode(bytes)).replace(u'\r', QStringLiteral("\r\t"));
}
