#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

// The help tags of the main window, the information drawer and the search window,
// in the order they are set: control name and text. With tags off every listed
// control gets the empty text.
namespace HelpTags {

using Tags = QList<QPair<QString, QString>>;

// The main window's tags. `infoOpen` and `thumbNailMode` choose the two texts that
// follow the state. With `on` false the texts are empty and TestButton is listed
// (between ModeButton(3) and SelectMB) so that it is cleared too. The segments are
// named "ModeButton(0)" to "ModeButton(3)".
Tags mainWindow(bool on, bool infoOpen, bool thumbNailMode);
Tags infoDrawer(bool on);   // InfoList, InfoST
Tags searchWindow(bool on); // SearchListLB ... totalST

// Gives each control of `window` named in `tags` its text. A control that is not
// there raises NilObjectException.
void apply(QWidget& window, const Tags& tags);

QString infoButtonTag(bool open);
QString thumbsButtonTag(bool thumbNailMode);

// The tags of a window that is made on first use: given at once while it exists,
// else kept until it is made.
class Waiting {
public:
    explicit Waiting(Tags (*tags)(bool on)) : m_tags(tags) {}
    void give(QWidget* window, bool on);
    // At the window's making: the tags given since the last one went, if any.
    void takeInto(QWidget& window);

private:
    Tags (*m_tags)(bool on);
    std::optional<bool> m_on;
};

} // namespace HelpTags
