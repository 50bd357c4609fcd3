// Listings of a folder begun ahead, on threads of their own.
#include "RealtimeAhead.h"
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "framework/FileStamp.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

using ListingAheadTest = TestHome;

// Long enough to list that a second listing begins while the first still runs.
constexpr int largeFolderFiles = 150000;

// Two listings begun ahead of one large folder whose last change is old enough for
// its listing to be kept: each is taken whole, and neither waits on the other.
TEST_F(ListingAheadTest, TwoListingsOfALargeFolderBothFinishWhole)
{
    const QString folder = makeDir("Large");
    QByteArray path = QFile::encodeName(folder) + "/file-";
    const qsizetype stem = path.size();
    for (int i = 0; i < largeFolderFiles; ++i) {
        path.resize(stem);
        path += QByteArray::number(i);
        ::close(::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    }
    const RealtimeAhead settled(FileStamp::settleNs + 100000000);

    const FileCalls::ListingAhead first(folder);
    const FileCalls::ListingAhead second(folder);
    const FileCalls::ListingAhead copy = first;
    for (const FileCalls::ListingAhead* ahead : {&second, &first, &copy}) {
        const QList<FileCalls::Item> items = ahead->items();
        ASSERT_EQ(items.size(), largeFolderFiles);
        EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](const FileCalls::Item& item) {
            return item.kind == FileCalls::Kind::File && item.name.startsWith("file-");
        }));
    }
    EXPECT_EQ(FileCalls::items(folder).size(), largeFolderFiles);
}
