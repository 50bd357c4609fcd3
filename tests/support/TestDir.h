#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder of the test's own, made as QTemporaryDir makes one and removed with
// everything in it when the object ends, whatever bytes the names in it hold and
// whatever modes the test left on the folders in it. (QTemporaryDir reads the names
// as text and leaves behind every one that is no UTF-8.)
class TestDir {
public:
    TestDir();
    explicit TestDir(const QString& templatePath); // as QTemporaryDir's
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Removes the file or the folder at path, with everything in it, by the bytes of
// the names; a link is removed, never followed. Answers whether nothing is left there.
bool removeTree(const QByteArray& path);
