#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shelvana Menu's About window: its icon and name, "Version " with the bundle's
// CFBundleVersion, and a button that opens the maker's web site and closes the
// window.
class MenuAboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit MenuAboutWindow(const QString& resources, QWidget* parent = nullptr);

    // Sets the version text from the bundle's CFBundleVersion (an empty one keeps
    // the window's own text) and brings the window to the front, centred.
    void showAboutWindow(const QString& bundleVersion);

    QLabel* aboutVersionString() const { return m_version; }
    QPushButton* aboutURLButton() const { return m_site; }

private:
    void aboutURLClicked();

    QLabel* m_version;
    QPushButton* m_site;
};
