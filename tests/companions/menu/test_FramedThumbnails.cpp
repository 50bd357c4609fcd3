// The menu's framed thumbnails kept from one opening to the next.
#include "NoFreeDescriptor.h"
#include "RealtimeAhead.h"
#include "TestHome.h"
#include "companions/menu/FramedThumbnails.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using FramedThumbnailsTest = TestHome;

// A thumbnail the system had no room to open (the limit on open files was reached) is
// no fact about its file: the next look reads it, and gives what a fresh read gives.
TEST_F(FramedThumbnailsTest, AFileThatCouldNotBeOpenedIsReadAtTheNextLook)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "jpeg"));
    const QString file = writeFile("TB_Trip.jpg", jpeg);
    // Looked at an hour after it was written: its stamp is settled.
    const RealtimeAhead anHourLater(qint64(3600) * 1000000000);

    FramedThumbnails kept;
    QImage refused;
    {
        const NoFreeDescriptor full;
        refused = kept.framed(file, 32);
    }
    const QImage fresh = FramedThumbnails().framed(file, 32);
    ASSERT_NE(refused, fresh) << "the refused read shows no picture";
    EXPECT_EQ(kept.framed(file, 32), fresh);
}
