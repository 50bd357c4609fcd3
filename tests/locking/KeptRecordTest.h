#pragma once

#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A program folder with its list folder, made afresh for each case, for a record the
// program keeps beside the list folder.
class KeptRecordTest : public ::testing::Test {
public:
    void SetUp() override { fresh(); }
    void fresh()
    {
        m_dir = std::make_unique<TestDir>();
        ASSERT_TRUE(QDir().mkpath(listFolder()));
    }

    QString listFolder() const { return m_dir->path() + "/SVList"; }
    QString programFolder() const { return m_dir->path(); }

    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The names in the one folder things were kept aside in, none when there is none.
    QStringList keptAside() const
    {
        const QStringList folders = QDir(programFolder()).entryList({"Kept Aside *"}, QDir::Dirs);
        return folders.size() == 1 ? QDir(programFolder() + "/" + folders.first())
                                         .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                   : QStringList();
    }

    std::unique_ptr<TestDir> m_dir;
};
