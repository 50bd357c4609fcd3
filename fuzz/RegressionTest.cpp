// Replays every input a fuzz target starts from (seeds/<target>) and every input it
// once failed on (corpus/<target>) through the target, in the ordinary test run: a
// crash, an abort or a failed invariant fails this test.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzRegression, EveryStoredInputRuns)
{
    for (const char* folder : {SHV_FUZZ_SEEDS, SHV_FUZZ_CORPUS}) {
        const QFileInfoList inputs = QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& input : inputs) {
            SCOPED_TRACE(input.filePath().toStdString());
            QFile file(input.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                      0);
        }
    }
}
