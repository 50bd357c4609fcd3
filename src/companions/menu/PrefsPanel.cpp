/*
 * Keeps the shared ThumbSettings, the two controls, the user defaults and the preview in step.
 * Each control change updates the settings, repaints the preview and writes through save(). A
 * failed write records its reason; tellFailure reports it at once, or when the slider is released,
 * after followStored resets the settings and controls to what the defaults hold. Signal blockers
 * keep programmatic updates of the slider from re-entering its handler.
 */
#include "companions/menu/PrefsPanel.h"

#include "companions/menu/DefaultsFailure.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ThumbSettings.h"
#include "companions/menu/ThumbSizeView.h"
#include "companions/menu/WindowPlacement.h"
#include "framework/FileCalls.h"
#include "framework/KeyboardAccess.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <utility>

// The preview gets lambdas that read the settings when it paints, so a repaint is enough to show
// new values.
PrefsPanel::PrefsPanel(ThumbSettings* settings, const QString& resources, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_settings(settings),
      m_checkbox(new QCheckBox(QStringLiteral("Show library thumbnails in the menu"))),
      m_slider(new QSlider(Qt::Horizontal)), m_preview(new ThumbSizeView(
                                                 resources, [settings] { return settings->showThumbnails; },
                                                 [settings] { return settings->currentRowHeight; }))
{
    setWindowTitle(QStringLiteral("Shelvana Menu Preferences"));
    m_slider->setRange(MenuDefaults::minimumThumbSize, MenuDefaults::maximumThumbSize);
    // Tracking makes valueChanged fire on every step of a drag, so the preview and the defaults
    // follow the thumb live.
    m_slider->setTracking(true);
    auto* sizeRow = new QFormLayout;
    sizeRow->addRow(QStringLiteral("Thumbnail size:"), m_slider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkbox);
    layout->addLayout(sizeRow);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeyboardAccess::chain({m_checkbox, m_slider});
    KeyboardAccess::closeOnEscape(this);
    connect(m_checkbox, &QCheckBox::clicked, this, &PrefsPanel::thumbsCheckboxClicked);
    connect(m_slider, &QSlider::valueChanged, this, &PrefsPanel::thumbsSliderDragged);
    // Release is where a failure held back during a drag gets reported.
    connect(m_slider, &QSlider::sliderReleased, this, &PrefsPanel::tellFailure);
}

void PrefsPanel::showPrefsPanel()
{
    // Blocking keeps setValue from firing valueChanged, which would write the defaults just
    // because the panel was opened; setChecked does not emit clicked, so the checkbox needs no
    // blocker.
    const QSignalBlocker block(m_slider);
    m_checkbox->setChecked(m_settings->showThumbnails);
    m_slider->setValue(m_settings->currentRowHeight);
    showCentredInFront(this);
}

void PrefsPanel::thumbsCheckboxClicked()
{
    m_settings->showThumbnails = m_checkbox->isChecked();
    // The settings change before the write, so a failed write can be undone by followStored from
    // the defaults.
    save([this](QString* error) { return MenuDefaults::setShowThumbs(m_settings->showThumbnails, error); });
    m_preview->repaint();
}

void PrefsPanel::thumbsSliderDragged()
{
    m_settings->currentRowHeight = m_slider->value();
    m_preview->repaint();
    save([this](QString* error) { return MenuDefaults::setThumbSize(m_settings->currentRowHeight, error); });
}

// write takes the error out-pointer and returns whether the value reached disk.
template <typename Write>
void PrefsPanel::save(Write write)
{
    // The watch has to exist before write runs, so that reason() can use what it saw.
    const FileCalls::FailureWatch watch;
    QString error;
    if (write(&error))
        return;
    m_failed = true;
    m_failure = DefaultsFailure::reason(watch, error);
    // A box in the middle of a drag would leave the slider held; it is told on release.
    if (!m_slider->isSliderDown())
        tellFailure();
}

void PrefsPanel::tellFailure()
{
    // exchange clears the flag as it tests it, so a release after a successful drag, or a second
    // call, tells nothing.
    if (!std::exchange(m_failed, false))
        return;
    // The values are restored before the box opens, so the controls behind it already show what is
    // kept.
    followStored();
    DefaultsFailure::tell(this, DefaultsFailure::text(QStringLiteral("the thumbnail settings"), m_failure,
                                                      QStringLiteral("The settings saved before are kept.")));
}

void PrefsPanel::followStored()
{
    m_settings->showThumbnails = MenuDefaults::showThumbs();
    m_settings->currentRowHeight = MenuDefaults::thumbSize();
    // Blocked so that restoring the slider does not write the defaults again.
    const QSignalBlocker block(m_slider);
    m_checkbox->setChecked(m_settings->showThumbnails);
    m_slider->setValue(m_settings->currentRowHeight);
    m_preview->repaint();
}
