#include "companions/menu/PrefsPanel.h"

#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ThumbSettings.h"
#include "companions/menu/ThumbSizeView.h"
#include "companions/menu/WindowPlacement.h"
#include "framework/KeyboardAccess.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

PrefsPanel::PrefsPanel(ThumbSettings* settings, const QString& resources, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_settings(settings),
      m_checkbox(new QCheckBox(QStringLiteral("Show library thumbnails in the menu"))),
      m_slider(new QSlider(Qt::Horizontal)), m_preview(new ThumbSizeView(
                                                 resources, [settings] { return settings->showThumbnails; },
                                                 [settings] { return settings->currentRowHeight; }))
{
    setWindowTitle(QStringLiteral("Shelvana Menu Preferences"));
    m_slider->setRange(MenuDefaults::minimumThumbSize, MenuDefaults::maximumThumbSize);
    m_slider->setTracking(true);
    auto* sizeRow = new QFormLayout;
    sizeRow->addRow(QStringLiteral("Thumbnail size:"), m_slider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_checkbox);
    layout->addLayout(sizeRow);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeyboardAccess::chain({m_checkbox, m_slider});
    connect(m_checkbox, &QCheckBox::clicked, this, &PrefsPanel::thumbsCheckboxClicked);
    connect(m_slider, &QSlider::valueChanged, this, &PrefsPanel::thumbsSliderDragged);
}

void PrefsPanel::showPrefsPanel()
{
    const QSignalBlocker block(m_slider);
    m_checkbox->setChecked(m_settings->showThumbnails);
    m_slider->setValue(m_settings->currentRowHeight);
    showCentredInFront(this);
}

void PrefsPanel::thumbsCheckboxClicked()
{
    m_settings->showThumbnails = m_checkbox->isChecked();
    MenuDefaults::setShowThumbs(m_settings->showThumbnails);
    m_preview->repaint();
}

void PrefsPanel::thumbsSliderDragged()
{
    m_settings->currentRowHeight = m_slider->value();
    m_preview->repaint();
    MenuDefaults::setThumbSize(m_settings->currentRowHeight);
}
