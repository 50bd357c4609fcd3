#pragma once

#include <QMainWindow>

class QPushButton;
class QTextEdit;

// "Data Dump": a plain text window for collecting diagnostic text, with a button
// that empties it and one that adds a divider line.
class DataDumpWindow : public QMainWindow {
    Q_OBJECT
public:
    DataDumpWindow();

    QTextEdit* EditField1;
    QPushButton* PushButton1; // "Clear"
    QPushButton* PushButton2; // "Divider"

    void PushButton1_Action();
    void PushButton2_Action();
};

// The one diagnostic window, made hidden on the first call.
class DataDumpWindow* DataDumpWindow();
