// Small tests and text helpers of the application object. None of them can
// fail, so they carry no trail handler.
#include "core/App.h"

bool App::validFile(const FolderItem& item)
{
    return !item.isNil() && item.exists() && !item.isDirectory();
}

bool App::validFolder(const FolderItem& item)
{
    return !item.isNil() && item.exists() && item.isDirectory();
}

int App::greaterOf(int a, int b)
{
    return a < b ? b : a;
}

int App::lesserOf(int a, int b)
{
    return b < a ? b : a;
}

QString App::cleanText(const QString& text)
{
    QString clean = text;
    clean.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
    return clean;
}

QString App::extractValueForKey(const QString& text, const QString& key)
{
    return extractValueForKey(1, text, key);
}

// Property-list text "<key>K</key>", a line feed, then an element: answers the
// element's content. Byte positions are 1-based; malformed text answers "".
QString App::extractValueForKey(int start, const QString& text, const QString& key)
{
    const QByteArray bytes = text.toUtf8();
    const QByteArray pattern = "<key>" + key.toUtf8() + "</key>\n";
    const qsizetype at = bytes.indexOf(pattern, qMax(start, 1) - 1);
    if (at < 0)
        return {};
    const qsizetype open = bytes.indexOf('>', at + pattern.size());
    if (open < 0)
        return {};
    const qsizetype end = bytes.indexOf("</", open + 1);
    return end < 0 ? QString() : QString::fromUtf8(bytes.mid(open + 1, end - open - 1));
}
