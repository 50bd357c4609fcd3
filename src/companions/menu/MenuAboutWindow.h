#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shelvana Menu's About window: its icon and name, "Version " with the bundle's
// CFBundleShortVersionString and "Build " with its CFBundleVersion, as Shelvana's
// own About window has them, and a button that opens the maker's web site and
// closes the window.
class MenuAboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit MenuAboutWindow(const QString& resources, QWidget* parent = nullptr);

    // Sets the version texts from the bundle and brings the window to the front,
    // centred. Without a short version the version line shows the build and the
    // build line is hidden.
    void showAboutWindow(const QString& shortVersion, const QString& buildVersion);

    QLabel* aboutVersionString() const { return m_version; }
    QLabel* aboutBuildString() const { return m_build; }
    QPushButton* aboutURLButton() const { return m_site; }

private:
    void aboutURLClicked();

    QLabel* m_version;
    QLabel* m_build;
    QPushButton* m_site;
};
