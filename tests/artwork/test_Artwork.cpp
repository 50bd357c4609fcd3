/*
 * Checks the picture and sound catalogues. Each asset loads once and is cached. Each picture has
 * the size its control gives it, drops white only when its entry asks, and takes its alpha from
 * its mask. Sounds hold WAV data and play through a hook. A missing asset throws on every call,
 * and releaseArtwork frees every cached asset. The tests share the catalogue's cache, so a mask
 * drawn into a picture stays in it for later users; the white check skips pictures that already
 * have one.
 */
#include "MaskTable.h"

#include "artwork/Artwork.h"
#include "artwork/AssetSlot.h"

#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Searches the catalogue linearly by exact name. On no match it throws with the name, so a
// misspelt table entry fails with that name in the message.
const PictureEntry& entry(const QString& name)
{
    for (const PictureEntry& e : pictureCatalogue())
        if (name == e.name)
            return e;
    throw std::runtime_error(("not in the catalogue: " + name).toStdString());
}

PicturePtr picture(const QString& name)
{
    // The accessor returns the cached picture, loading it on first use.
    return entry(name).accessor();
}

// The sizes the controls that show a picture give it.
struct SizeRule {
    // Matched against the whole name, through anchoredPattern.
    QString pattern; // names matching it, whole
    int width;       // 0: not fixed
    int height;      // 0: not fixed
};

// Rules are tried in order and the first match wins. "LockButtonL" fails the first rule, whose
// lookbehind rejects a final L, and takes the second rule: 37 by 22. "AddButtonMask" ends in k, so
// the first rule takes it: 33 by 25.
const SizeRule sizeRules[] = {
    {"(Add|Refresh|Info|Lock|Thumbs)Button.*(?<!L)", 33, 25},
    {"(addButton|LockButton|thumbsButton).*L", 37, 22},
    {"(refreshButton|infoButton).*L", 36, 22},
    {"[LMR](Not)?Selected(Pressed)?|[LR]Mask", 60, 25},
    {".*GoButton.*", 50, 40},
    {"(iPhoto|iMovie08|iMovie|iDVD|iWeb|Aperture)Icon(Disabled|Mask)?", 50, 40},
    {"smallSliderTrack.*|SmallSliderThumb.*", 11, 0},
    {"HelpButton.*", 50, 50},
    {"Upper(Left|Right)|Lower(Left|Right)", 9, 11},
    {"LeftPic|RightPic", 9, 0},
    {"TopPic|BottomPic", 0, 5},
    {"AnimatedPadlock..", 33, 33},
    {"capslockindicator", 20, 20},
    {"(Left|Right)Arrow(Down)?", 11, 11},
    {"ShelvanaMenuIcon(Mask)?", 64, 64},
    {"ShvGraphicsmall", 392, 133},
};

}

TEST(Artwork, EveryPictureLoadsOnceAtItsSize)
{
    // Pins the catalogue's size, so an entry added or lost shows here.
    ASSERT_EQ(pictureCatalogue().size(), 217u);
    int sized = 0;
    for (const PictureEntry& e : pictureCatalogue()) {
        SCOPED_TRACE(e.name);
        const PicturePtr first = e.accessor();
        ASSERT_NE(first, nullptr);
        // A second call gives the same object: the accessor caches.
        EXPECT_EQ(first.get(), e.accessor().get());
        EXPECT_GT(first->width(), 0);
        for (const SizeRule& rule : sizeRules) {
            const QRegularExpression re(QRegularExpression::anchoredPattern(rule.pattern));
            if (!re.match(e.name).hasMatch())
                continue;
            // Counts pictures that any rule reaches, even one that fixes neither side.
            ++sized;
            if (rule.width) {
                EXPECT_EQ(first->width(), rule.width);
            }
            if (rule.height) {
                EXPECT_EQ(first->height(), rule.height);
            }
            break;
        }
    }
    // Fails if renamed pictures slip past every pattern.
    EXPECT_GT(sized, 100); // the rules do reach the pictures they are meant for
}

TEST(Artwork, WhitePicturesDropTheirWhiteOthersStayOpaque)
{
    for (const PictureEntry& e : pictureCatalogue()) {
        SCOPED_TRACE(e.name);
        const PicturePtr pic = e.accessor();
        // transparent() is 1 for entries marked white and 0 for all others.
        EXPECT_EQ(pic->transparent(), e.white ? 1 : 0);
        if (pic->hasMask())
            continue; // a user drew a mask in already; checked below
        const QImage shown = pic->image();
        int clear = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // White means RGB all 255 in the picture's stored pixels, whatever their alpha
                // bits.
                const bool white = (pic->pixels().pixel(x, y) & 0xffffff) == 0xffffff;
                const int alpha = qAlpha(shown.pixel(x, y));
                // Only a white pixel of a white entry is clear; every other pixel is fully opaque.
                EXPECT_EQ(alpha, e.white && white ? 0 : 255) << x << "," << y;
                clear += alpha == 0;
            }
        if (e.white) {
            EXPECT_GT(clear, 0) << "a white-transparent picture with nothing to drop";
        }
    }
}

TEST(Artwork, MasksFitTheirPicturesAndStayWithThem)
{
    int masks = 0;
    for (const PictureEntry& e : pictureCatalogue())
        masks += QString(e.name).contains("Mask");
    // The catalogue's masks and the table's rows must agree in number.
    ASSERT_EQ(masks, 53);
    ASSERT_EQ(maskUses().size(), 53u);

    for (const MaskUse& use : maskUses()) {
        const PicturePtr mask = picture(use.mask);
        for (const QString& name : use.pictures) {
            SCOPED_TRACE(name.toStdString());
            const PicturePtr pic = picture(name);
            // Checked before drawing: the mask is read pixel by pixel at the picture's
            // coordinates.
            ASSERT_EQ(pic->size(), mask->size());
            pic->drawIntoMask(*mask);
            // Every later user gets the masked picture.
            const QImage shown = picture(name)->image();
            int clear = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    // Alpha is the inverse of the mask's grey: a black mask pixel gives 255, a
                    // white one 0, and grey 64 gives 191.
                    const int expected = 255 - qGray(mask->pixels().pixel(x, y));
                    // Dropping white outranks the mask: a white pixel of a white picture is clear
                    // wherever the mask is dark.
                    const bool dropsWhite = pic->transparent() == 1
                                         && (pic->pixels().pixel(x, y) & 0xffffff) == 0xffffff;
                    EXPECT_EQ(qAlpha(shown.pixel(x, y)), dropsWhite ? 0 : expected) << x << "," << y;
                    clear += qAlpha(shown.pixel(x, y)) == 0;
                }
            // Only the square middle buttons of the second look cover their whole box.
            if (use.mask != "infoButtonMaskL") {
                EXPECT_GT(clear, 0);
            }
        }
    }
}

TEST(Artwork, SoundsAreTheirOwnAssets)
{
    // There are five sounds, each with a WAV file's RIFF header and over 1000 bytes.
    ASSERT_EQ(soundCatalogue().size(), 5u);
    for (const SoundEntry& e : soundCatalogue()) {
        SCOPED_TRACE(e.name);
        const SoundPtr sound = e.accessor();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound.get(), e.accessor().get());
        EXPECT_TRUE(sound->data().startsWith("RIFF"));
        EXPECT_GT(sound->data().size(), 1000);
    }
    // Picture 168 and sound 168 are different assets.
    EXPECT_NE(InfoButton()->pixels().size(), QSize());
    EXPECT_NE(PoofSoundFile()->data(), ShortBeep()->data());

    QStringList played;
    // The hook records each sound's name in place of playing it. Clearing it afterwards restores
    // normal playing for later tests.
    Sound::setPlayHook([&](const Sound& s) { played << s.name(); });
    WrongAnswer()->play();
    lockOpeningFile()->play();
    Sound::setPlayHook({});
    // Names are the assets' numbers, in the order played.
    EXPECT_EQ(played, QStringList({"172", "170"}));
}

TEST(Artwork, PoofHasFiveFramesWithASoftEdge)
{
    const PicturePtr poof = poofPicture();
    // Five square frames stacked vertically.
    EXPECT_EQ(poof->height(), 5 * poof->width());
    ASSERT_TRUE(poof->hasMask());
    // The corner is clear, and the first frame's middle is at least partly opaque: a soft edge.
    EXPECT_EQ(qAlpha(poof->image().pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(poof->image().pixel(poof->width() / 2, poof->width() / 2)), 0);
}

TEST(Artwork, AMissingAssetFailsAtEveryCall)
{
    for (const bool white : {false, true}) {
        AssetSlot<Picture> slot("Unused", ":/artwork/pict/183.png", white);
        for (int call = 0; call < 2; ++call) {
            // It throws again on the second call, and isLoaded stays false, so a failed load is
            // never kept as loaded.
            EXPECT_THROW(slot.get(), NilObjectException);
            EXPECT_FALSE(slot.isLoaded());
        }
    }
    AssetSlot<Sound> sound("Unused", ":/artwork/snd/173.wav");
    EXPECT_THROW(sound.get(), NilObjectException);
}

TEST(Artwork, ReleaseEmptiesEverySlot)
{
    // Weak pointers keep nothing alive, so after release each must expire unless something else
    // still owns it.
    std::vector<std::weak_ptr<Picture>> pictures;
    for (const PictureEntry& e : pictureCatalogue())
        pictures.push_back(e.accessor());
    std::weak_ptr<Sound> sound = PoofSoundFile();

    releaseArtwork();

    for (const auto& weak : pictures)
        EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(sound.expired());
    // After release, an accessor loads its asset again.
    EXPECT_NE(GreenGoButton(), nullptr); // loads afresh
}
