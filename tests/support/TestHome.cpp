/*
 * Points $HOME and XDG_CONFIG_HOME into a folder of the fixture's own for one test, and TearDown
 * puts back the values SetUp read. The helpers join a relative path onto that folder, making the
 * parent folders, and answer the path whether or not the folder or the write succeeded.
 */
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TestHome::SetUp()
{
    // A failed assertion returns from SetUp before the environment is changed.
    ASSERT_TRUE(m_dir.isValid());
    m_oldHome = qgetenv("HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/.config"));
}

void TestHome::TearDown()
{
    qputenv("HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TestHome::makeDir(const QString& relative) const
{
    const QString path = m_dir.path() + "/" + relative;
    QDir().mkpath(path);
    return path;
}

QStringList TestHome::listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray TestHome::contentsOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened answers the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestHome::writeFile(const QString& relative, const QByteArray& data) const
{
    const QString path = m_dir.path() + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

QString TestHome::writeSparseFile(const QString& relative, qint64 size, int tail) const
{
    const QString path = writeFile(relative, {});
    QFile file(path);
    // For example, with size 4096 and tail 1, the file grows to 4096 bytes and one "x" is written
    // at offset 4095.
    if (file.open(QIODevice::WriteOnly) && file.resize(size) && file.seek(size - tail))
        file.write(QByteArray(tail, 'x'));
    return path;
}
