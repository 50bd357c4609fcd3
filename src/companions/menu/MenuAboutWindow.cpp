/*
 * Builds the About window once, with a plain "Version" line that showAboutWindow fills in each
 * time it brings the window forward. The icon, name, version and blurb labels are stacked centred
 * in one column, with the site button below them. The site button opens the home page through the
 * desktop and then closes the window.
 */
#include "companions/menu/MenuAboutWindow.h"

#include "companions/menu/MenuPictures.h"
#include "companions/menu/WindowPlacement.h"
#include "framework/FittedWindow.h"
#include "framework/Fonts.h"
#include "framework/KeyboardAccess.h"
#include "platform/Desktop.h"
#include "prefs/SiteAddresses.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int designedWidth = 300;
constexpr qreal titleScale = 1.4; // the name over the desktop's text
}

// The labels and button are made without a parent; adding them to the layout below reparents them,
// so the window owns them.
MenuAboutWindow::MenuAboutWindow(const QString& resources, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_version(new QLabel(QStringLiteral("Version"))),
      m_site(new QPushButton(QStringLiteral("Visit the Shelvana Website")))
{
    setWindowTitle(QStringLiteral("About Shelvana Menu"));
    auto* icon = new QLabel;
    const QImage emblem = MenuPictures::loadSharp(resources + QStringLiteral("/ShelvanaMenuIcon.png"),
                                                  qApp->devicePixelRatio());
    // A missing or unreadable icon file leaves the label empty instead of failing.
    if (!emblem.isNull())
        icon->setPixmap(QPixmap::fromImage(emblem));
    auto* name = new QLabel(QStringLiteral("Shelvana Menu"));
    followDesktopFont(name, [](QFont font) {
        font.setBold(true);
        // A font set in pixels reports a point size of -1, so the scale goes to the pixel size
        // instead: 13 points becomes 18.2 points, 13 px becomes qRound(18.2) = 18 px.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * titleScale);
        else
            font.setPixelSize(qRound(font.pixelSize() * titleScale));
        return font;
    });
    auto* blurb = new QLabel(QStringLiteral("Opens the libraries of your Shelvana list from the menu bar."));
    blurb->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {icon, name, m_version, blurb}) {
        label->setAlignment(Qt::AlignHCenter);
        // Plain text keeps a version string from being read as markup.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    layout->addWidget(m_site, 0, Qt::AlignHCenter);
    new FittedWindow(this, designedWidth);
    KeyboardAccess::chain({m_site});
    KeyboardAccess::closeOnEscape(this);
    connect(m_site, &QPushButton::clicked, this, &MenuAboutWindow::aboutURLClicked);
}

void MenuAboutWindow::showAboutWindow(const QString& bundleVersion)
{
    if (!bundleVersion.isEmpty())
        m_version->setText(QStringLiteral("Version ") + bundleVersion);
    showCentredInFront(this);
}

void MenuAboutWindow::aboutURLClicked()
{
    Desktop::openAddress(SiteAddresses::homePage);
    close();
}
