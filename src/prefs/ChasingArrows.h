#pragma once

#include <QTimer>
#include <QWidget>

// The small spinner that shows work going on: it turns while it is visible.
class ChasingArrows : public QWidget {
public:
    explicit ChasingArrows(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_turn;
    int m_step = 0;
};
