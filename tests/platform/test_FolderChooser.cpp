// The folder choosers of the compiled scripts, run for real: the prompt is shown inside
// the window (a window manager cuts a long title), and the chosen folder is answered.
#include "TestHome.h"
#include "framework/PromptedFileDialog.h"
#include "platform/ScriptRunner.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

class FolderChooser : public TestHome {};

TEST_F(FolderChooser, ShowsItsPromptInsideAndAnswersTheFolder)
{
    const QString prompt = QStringLiteral(
        "Select an existing Library, OR an EMPTY folder, OR click 'New Folder' to create a new Library.");
    const QString folder = makeDir(QStringLiteral("Libraries/Trip"));
    // ASchooseFolderURL answers a fully encoded file URL ending in '/'. When cancelled, it answers
    // an empty string rather than no answer.
    const struct {
        const char* script;
        bool choose;
        QString answer;
    } cases[] = {
        {"ASchooseFolder", true, folder},
        {"ASchooseFolderURL", true, QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) + u'/'},
        {"ASchooseFolderURL", false, QString()},
    };
    for (const auto& c : cases) {
        QString title;
        QStringList labels;
        // The timer fires once the script's modal dialog is running. It reads the dialog's title
        // and direct labels, then rejects or picks the folder.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<PromptedFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            title = dialog->windowTitle();
            for (const QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                labels << label->text();
            if (!c.choose)
                return dialog->reject();
            // The folder is chosen in the inner QFileDialog and accepted there directly.
            dialog->files()->setDirectory(QFileInfo(folder).path());
            dialog->files()->selectFile(QFileInfo(folder).fileName());
            static_cast<QDialog*>(dialog->files())->accept(); // as its Choose button does
        });
        SystemScriptRunner runner;
        EXPECT_EQ(runner.run(c.script, {prompt}), std::optional<QString>(c.answer)) << c.script;
        // There is exactly one direct label, and it holds the whole prompt.
        EXPECT_EQ(labels, QStringList{prompt}) << c.script << ": the prompt inside the window";
        EXPECT_EQ(title, "Choose a Folder") << c.script;
    }
}

} // namespace
