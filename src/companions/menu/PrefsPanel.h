#pragma once

#include <QWidget>

class QCheckBox;
class QSlider;
class ThumbSizeView;
struct ThumbSettings;

// Shelvana Menu's preferences: thumbnails in the menu on or off, their height, and
// a live picture of the menu. Each change is kept in the settings, written to the
// user defaults and shown in the preview at once. A change that cannot be written
// is told (after the slider is let go, while it is dragged), and the settings,
// the controls and the preview go back to what the user defaults hold.
class PrefsPanel : public QWidget {
    Q_OBJECT
public:
    PrefsPanel(ThumbSettings* settings, const QString& resources, QWidget* parent = nullptr);

    // Loads the controls from the settings and brings the panel to the front, centred.
    void showPrefsPanel();

    QCheckBox* thumbSizeCB() const { return m_checkbox; }
    QSlider* thumbSizeSlider() const { return m_slider; }
    ThumbSizeView* thumbSizeImageView() const { return m_preview; }

private:
    void thumbsCheckboxClicked();
    void thumbsSliderDragged();
    template <typename Write>
    void save(Write write);
    void tellFailure();
    void followStored();

    ThumbSettings* m_settings;
    QCheckBox* m_checkbox;
    QSlider* m_slider;
    ThumbSizeView* m_preview;
    bool m_failed = false;
    QString m_failure; // the reason of the last failed write, until told
};
