#pragma once

#include <QLabel>

// A caption that opens an address, reached by Tab like a button: Space, Return and
// Enter activate it when it has the focus, and the focus is drawn round it. A click
// is its window's to handle (the colour it takes while held).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, QWidget* parent);

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
