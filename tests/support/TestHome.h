#pragma once

#include "TestDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A fresh $HOME (with XDG_CONFIG_HOME inside it) for one test; the previous
// environment comes back when the fixture ends.
class TestHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return m_dir.path(); }
    // Makes (with parents) and answers the folder at a path relative to $HOME.
    QString makeDir(const QString& relative) const;
    // Writes a file at a path relative to $HOME, making its folders.
    QString writeFile(const QString& relative, const QByteArray& data) const;
    // A file of size bytes whose last tail bytes are written ("x"): the rest is a hole.
    QString writeSparseFile(const QString& relative, qint64 size, int tail) const;

    // Everything in a folder, hidden items included, by name.
    static QStringList listing(const QString& folder);
    // A file's bytes; empty when it cannot be read.
    static QByteArray contentsOf(const QString& path);

private:
    TestDir m_dir;
    QByteArray m_oldHome, m_oldConfig;
};
