#pragma once

#include <QDialog>

class QFileDialog;

// A file dialog as the Mac's choosers show one: its prompt inside the window, above
// the files, where no window manager cuts it as it cuts a long title. The caller sets
// up files() and runs the window with chosen().
class PromptedFileDialog : public QDialog {
    Q_OBJECT
public:
    PromptedFileDialog(const QString& title, const QString& prompt, QWidget* parent);

    QFileDialog* files() const { return m_files; }
    // The first chosen file, or "" when the user cancelled.
    QString chosen();

private:
    QFileDialog* m_files;
};
