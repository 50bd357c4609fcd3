// The picture of an alert's icon: the desktop's icon theme's where the desktop names a
// theme, the style's own where only Qt's fallback theme is there to look in.
#include "framework/AlertIcon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A folder of icon themes, each holding a red 32-pixel "dialog-information"; the
// icon settings are put back as they were at the end.
class AlertIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(themes.isValid());
        for (const char* theme : {"Desk", "Fallback"})
            ASSERT_TRUE(makeTheme(QString::fromLatin1(theme)));
        QIcon::setThemeSearchPaths({themes.path()});
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setFallbackThemeName(fallbackTheme);
        QIcon::setThemeName(theme);
    }

    bool makeTheme(const QString& name)
    {
        const QString folder = themes.path() + u'/' + name;
        QFile index(folder + "/index.theme");
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        return QDir().mkpath(folder + "/32x32/status") && index.open(QIODevice::WriteOnly)
            && index.write("[Icon Theme]\nName=" + name.toUtf8()
                           + "\nDirectories=32x32/status\n\n[32x32/status]\nSize=32\nType=Fixed\n")
                   > 0
            && red.save(folder + "/32x32/status/dialog-information.png");
    }

    static QImage picture(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

    QTemporaryDir themes;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString fallbackTheme = QIcon::fallbackThemeName();
    const QString theme = QIcon::themeName();
};

// Notes whether the application follows the desktop's settings while the style is
// asked for an icon's picture.
class WatchingStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        followedDesktop = followedDesktop && QGuiApplication::desktopSettingsAware();
        return QProxyStyle::standardIcon(which, option, widget);
    }
    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        followedDesktop = followedDesktop && QGuiApplication::desktopSettingsAware();
        return QProxyStyle::standardPixmap(which, option, widget);
    }
    mutable bool followedDesktop = true;
};

TEST_F(AlertIconTest, TheDesktopsThemeWhereItNamesOneTheStylesOwnWhereNone)
{
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QGuiApplication::setDesktopSettingsAware(false);
    const QImage own = picture(qApp->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    QGuiApplication::setDesktopSettingsAware(true);
    ASSERT_NE(own, red);

    const struct {
        const char* theme;
        QImage expected;
    } cases[] = {
        {"Desk", red},     // a theme of the desktop's
        {"Fallback", own}, // none: Qt's fallback theme alone
    };
    QIcon::setFallbackThemeName(QStringLiteral("Fallback"));
    for (const auto& c : cases) {
        QIcon::setThemeName(QString::fromLatin1(c.theme));
        WatchingStyle style;
        EXPECT_EQ(picture(alertIconPicture(&style, QStyle::SP_MessageBoxInformation, 32)), c.expected) << c.theme;
        EXPECT_TRUE(style.followedDesktop) << c.theme << ": the application's desktop settings were turned off";
    }
}

} // namespace
