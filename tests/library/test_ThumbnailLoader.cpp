// Decoding thumbnails away from the main thread.
#include "NoRoomForThreads.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "library/ThumbnailLoader.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>

namespace {

class ThumbnailLoaderTest : public TestHome {
protected:
    QString jpeg(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        const QString path = home() + "/" + name;
        EXPECT_TRUE(image.save(path, "jpeg"));
        return path;
    }
};

} // namespace

TEST_F(ThumbnailLoaderTest, DecodesScaledOrNotAtAll)
{
    const struct {
        const char* what;
        QString path;
        QSize decoded; // 0 x 0: no picture
    } cases[] = {
        {"thumbnail", jpeg("a.jpg", {570, 285}), {144, 72}},
        {"small stays", jpeg("b.jpg", {40, 30}), {40, 30}},
        {"too wide to be a thumbnail", jpeg("c.jpg", {20000, 8}), {0, 0}},
        {"not a JPEG", writeFile("d.jpg", "GIF89a"), {0, 0}},
        {"missing", home() + "/none.jpg", {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailLoader::decode(c.path).size(), c.decoded) << c.what;
}

TEST_F(ThumbnailLoaderTest, OnlyTheLatestLoadDelivers)
{
    ThumbnailLoader loader;
    QList<std::pair<int, QSize>> delivered;
    QObject::connect(&loader, &ThumbnailLoader::delivered, [&](int code, const QImage& picture) {
        delivered.append({code, picture.size()});
    });
    const QString old = jpeg("old.jpg", {285, 285});
    const QString now = jpeg("new.jpg", {570, 285});
    const QString bad = writeFile("bad.jpg", "x");
    loader.load({{3, old}, {4, old}});
    loader.show(3);
    loader.load({{3, now}, {4, bad}, {5, now}});
    for (int code : {3, 4, 5})
        loader.show(code);
    loader.withdraw(5);
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    std::sort(delivered.begin(), delivered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(delivered, (QList<std::pair<int, QSize>>{{3, {144, 72}}, {4, {0, 0}}}));
}

// A load keeps the pictures of the one before for files that did not change since,
// handed over once thumbnails are shown, with no row shown; a file written anew in
// between is decoded anew when shown, a bad one still gives no picture.
TEST_F(ThumbnailLoaderTest, AChangedFileIsDecodedAnew)
{
    ThumbnailLoader loader;
    QMap<int, QSize> delivered, sized;
    QObject::connect(&loader, &ThumbnailLoader::delivered,
                     [&](int code, const QImage& picture) { delivered[code] = picture.size(); });
    QObject::connect(&loader, &ThumbnailLoader::sized, [&](int code, QSize size) { sized[code] = size; });
    const QString kept = jpeg("kept.jpg", {285, 285});
    const QString changed = jpeg("changed.jpg", {285, 285});
    const QString spoilt = jpeg("spoilt.jpg", {285, 285});
    const QList<LibraryRows::Thumbnail> thumbnails{{3, kept}, {4, changed}, {5, spoilt}};
    loader.load(thumbnails);
    for (int code : {3, 4, 5})
        loader.show(code);
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    ASSERT_EQ(delivered.value(4), QSize(72, 72));

    jpeg("changed.jpg", {570, 285});
    writeFile("spoilt.jpg", "not a picture");
    delivered.clear();
    sized.clear();
    loader.load(thumbnails);
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    EXPECT_TRUE(sized.isEmpty() && delivered.isEmpty()) << "no header read before thumbnails are shown";
    loader.measure();
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    EXPECT_EQ(sized, (QMap<int, QSize>{{3, {72, 72}}, {4, {144, 72}}}));
    EXPECT_EQ(delivered, (QMap<int, QSize>{{3, {72, 72}}, {5, {0, 0}}}));
    loader.show(4);
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    EXPECT_EQ(delivered.value(4), QSize(144, 72));
}

// Only shown rows are decoded; the cache keeps the most recently shown pictures and
// says which left it. A file that passed its header but does not decode gives none.
TEST_F(ThumbnailLoaderTest, DecodesShownRowsIntoABoundedCache)
{
    ThumbnailLoader loader;
    QSet<int> held;
    QList<int> dropped;
    bool nullDelivered = false;
    QObject::connect(&loader, &ThumbnailLoader::delivered, [&](int code, const QImage& picture) {
        if (picture.isNull())
            nullDelivered = true;
        else
            held.insert(code);
    });
    QObject::connect(&loader, &ThumbnailLoader::dropped, [&](int code) {
        held.remove(code);
        dropped.append(code);
    });
    const QString picture = jpeg("p.jpg", {100, 100});
    const int count = ThumbnailLoader::keptPictures + 40;
    QList<LibraryRows::Thumbnail> thumbnails;
    for (int n = 0; n < count; ++n) {
        const QString path = home() + QStringLiteral("/%1.jpg").arg(n);
        ASSERT_TRUE(QFile::copy(picture, path));
        thumbnails.append({3 + n, path});
    }
    loader.load(thumbnails);
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    EXPECT_TRUE(held.isEmpty()) << "nothing shown, nothing decoded";

    // A screenful at a time, the first row shown all the time.
    constexpr int screen = 50;
    for (int first = 0; first < count; first += screen) {
        loader.show(3);
        for (int n = first; n < std::min(first + screen, count); ++n)
            loader.show(3 + n);
        ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    }
    EXPECT_EQ(held.size(), ThumbnailLoader::keptPictures);
    EXPECT_TRUE(held.contains(3));
    EXPECT_TRUE(held.contains(3 + count - 1));
    ASSERT_EQ(dropped.size(), count - ThumbnailLoader::keptPictures);
    for (int code : dropped)
        EXPECT_TRUE(code > 3 && code < 3 + screen) << code << ": the least recently shown leave first";
    EXPECT_FALSE(nullDelivered);

    // Spoilt after its header was read: given up when shown.
    writeFile(QStringLiteral("%1.jpg").arg(dropped.first() - 3), "not a picture");
    QList<int> failed;
    QObject::connect(&loader, &ThumbnailLoader::delivered, [&](int code, const QImage& picture) {
        if (picture.isNull())
            failed.append(code);
    });
    loader.show(dropped.first());
    ASSERT_TRUE(waitUntil([&] { return !loader.isLoading(); }));
    EXPECT_EQ(failed, QList<int>{dropped.first()});
}

// Where the system starts no thread, the files are read and decoded on the main thread
// between its events, and the loader's end waits for nothing left undone.
TEST_F(ThumbnailLoaderTest, WhereNoThreadStartsThePicturesComeAllTheSame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wide = jpeg("wide.jpg", {570, 285});
    const QString small = jpeg("small.jpg", {40, 30});
    const QString bad = writeFile("bad.jpg", "x");
    const auto loadAndEnd = [&] {
        leaveNoRoomForThreads();
        QMap<int, QSize> delivered;
        {
            ThumbnailLoader loader;
            QObject::connect(&loader, &ThumbnailLoader::delivered,
                             [&](int code, const QImage& picture) { delivered.insert(code, picture.size()); });
            loader.load({{1, wide}, {2, bad}, {3, small}});
            for (int code : {1, 2, 3})
                loader.show(code);
            if (!waitUntil([&] { return !loader.isLoading(); }))
                _exit(3);
            loader.load({{4, wide}, {5, small}});
            loader.show(4); // still to be read when the loader ends
        }
        const QMap<int, QSize> expected{{1, {144, 72}}, {2, {0, 0}}, {3, {40, 30}}};
        _exit(delivered == expected ? 0 : 4);
    };
    EXPECT_EXIT(loadAndEnd(), ::testing::ExitedWithCode(0), "");
}
