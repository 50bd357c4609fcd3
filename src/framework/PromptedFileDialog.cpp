/*
 * Puts a non-native QFileDialog, as a plain child widget, under a word-wrapped prompt label inside
 * a QDialog. The inner dialog's accept and reject are passed on to the outer one, so chosen() runs
 * the outer window with exec() and then reads the inner dialog's selection.
 */
#include "framework/PromptedFileDialog.h"

#include "framework/KeyboardAccess.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

PromptedFileDialog::PromptedFileDialog(const QString& title, const QString& prompt, QWidget* parent)
    : QDialog(parent), m_files(new QFileDialog(this))
{
    setWindowTitle(title);
    // Qt::Widget lays the file dialog out inside this window instead of opening a window of its
    // own, and only a non-native dialog can be embedded this way.
    m_files->setWindowFlags(Qt::Widget);
    m_files->setOption(QFileDialog::DontUseNativeDialog);
    auto* label = new QLabel(prompt, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setHidden(prompt.isEmpty());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_files);
    KeyboardAccess::keepDefaultButton(this);
    connect(m_files, &QFileDialog::accepted, this, &QDialog::accept);
    connect(m_files, &QFileDialog::rejected, this, &QDialog::reject);
}

QString PromptedFileDialog::chosen()
{
    // An accepted dialog with nothing selected also gives "".
    if (exec() != QDialog::Accepted || m_files->selectedFiles().isEmpty())
        return {};
    return m_files->selectedFiles().first();
}
