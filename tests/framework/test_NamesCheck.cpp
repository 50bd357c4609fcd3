// The layout check's rule that a file's name never reaches a Qt path class, run on
// small trees of its own.
#include "Command.h"
#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The root of the source tree, from which both the check script and a real source file are read.
const QString sourceDir = QStringLiteral(SHV_SOURCE_DIR);

class NamesCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTool(QStringLiteral("clang-format-14")))
            GTEST_SKIP() << "clang-format-14 is not installed";
        ASSERT_TRUE(m_root.isValid());
        // Only the names are checked here: the layout check takes every file as it is.
        write(QStringLiteral(".clang-format"), "DisableFormat: true\n");
    }

    // Makes any missing parent folders under the temporary root, then writes the file whole,
    // replacing what was there.
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = m_root.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Judging by the tests below, the check exits 0 when every file passes and 1 when a rule is
    // broken, naming each offence as path:line: in its output.
    CommandResult check() { return runCommand(sourceDir + "/scripts/check-format", {m_root.path()}); }

    TestDir m_root;
};

// An unchanged copy of a real file must pass, so that any failure after the planting comes from
// the planted call alone.
TEST_F(NamesCheck, ANamePlantedInACopyOfASourceFileFailsIt)
{
    QFile original(sourceDir + "/src/mainwindow/LibraryTargets.cpp");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray source = original.readAll();
    write("src/mainwindow/LibraryTargets.cpp", source);
    const CommandResult clean = check();
    EXPECT_EQ(clean.exitCode, 0) << qPrintable(clean.output + clean.errors);

    write("src/mainwindow/LibraryTargets.cpp",
          source + "\nbool planted(const QString& name)\n{\n    return QFileInfo(name).exists();\n}\n");
    const CommandResult planted = check();
    EXPECT_EQ(planted.exitCode, 1);
    const int line = int(source.count('\n')) + 4;
    EXPECT_TRUE(planted.output.contains(QStringLiteral("src/mainwindow/LibraryTargets.cpp:%1:").arg(line)))
        << qPrintable(planted.output);
}

TEST_F(NamesCheck, OnlyTheFormsFileNameAllowsPass)
{
    struct Case {
        const char* name;
        QByteArray line;
        bool allowed;
    };
    // The denied rows all hand a Qt path, file or image class a name held in a variable. The
    // allowed ones pass only text, flags, literals, resources, devices, or a line marked with a
    // comment, or are includes, declarations or comments.
    const std::vector<Case> cases{
        {"a name's facts", "bool here = QFileInfo(path).isDir();", false},
        {"a name opened", "QFile file(path);", false},
        {"a folder listed", "const QStringList names = QDir(folder).entryList();", false},
        {"a picture read by name", "QImageReader reader(path);", false},
        {"a file saved by name", "QSaveFile saved(path);", false},
        {"a static call on a name", "const bool there = QFile::exists(path);", false},
        {"a name kept whole", "const auto owned = std::make_unique<QTemporaryFile>(pattern);", false},
        {"a literal with a name added", "QFile file(QStringLiteral(\"/etc/\") + name);", false},
        {"an allowed call beside one that is not", "QDir::cleanPath(QFileInfo(path).path());", false},
        {"text only", "const QString clean = QDir::cleanPath(QDir::homePath() + path);", true},
        {"flags", "dialog.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);", true},
        {"a literal path", "QFile info(QStringLiteral(\"/proc/self/mountinfo\"));", true},
        {"a built-in resource", "const QFileInfo icon(\":/artwork/icon.png\");", true},
        {"a file for a descriptor", "QFile file;", true},
        {"a picture read from a device", "QImageReader reader(&file, \"jpeg\");", true},
        {"a marked line", "QFile resource(path); // fixed path: a built-in resource", true},
        {"an include", "#include <QFileInfo>", true},
        {"a declaration", "class QTemporaryFile;", true},
        {"a comment", "// never QFile or QFileInfo on a stored name", true},
    };
    // Each case is a file of its own, so that one run of the check judges them all: first the
    // allowed ones alone, which must pass, then with the others, each of which must be named.
    const auto fileOf = [](size_t index) { return QStringLiteral("src/core/Sample%1.cpp").arg(index); };
    // Only the rows whose allowed flag matches are written, each to a file named by its index. Its
    // line is the file's third, after "void sample()" and "{", which is why the output is searched
    // for ":3:".
    const auto writeCases = [&](bool allowed) {
        for (size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].allowed == allowed)
                write(fileOf(i), "void sample()\n{\n" + cases[i].line + "\n}\n");
        }
    };
    writeCases(true);
    const CommandResult allowedOnly = check();
    EXPECT_EQ(allowedOnly.exitCode, 0) << qPrintable(allowedOnly.output + allowedOnly.errors);
    // The allowed files stay in place, so this second run judges every row together.
    writeCases(false);
    const CommandResult all = check();
    EXPECT_EQ(all.exitCode, 1) << qPrintable(all.output + all.errors);
    // A file is named in the output exactly when its row is denied, so allowed lines stay
    // unreported even next to failing ones.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(all.output.contains(fileOf(i) + ":3:"), !cases[i].allowed) << cases[i].name;
    }
}

// A call that fails elsewhere passes under src/artwork/generator and under tests, so both are
// outside the check.
TEST_F(NamesCheck, TheArtworkGeneratorAndTheTestsAreNotChecked)
{
    write("src/artwork/generator/Sink.cpp", "QFile file(path);\n");
    write("tests/core/test_Sample.cpp", "QFile file(path);\n");
    EXPECT_EQ(check().exitCode, 0);
}

} // namespace
