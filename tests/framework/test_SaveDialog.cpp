// The framework's Save dialog, answered through its own widgets.
#include "TestHome.h"
#include "framework/FileName.h"
#include "framework/SaveDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <optional>

using SaveDialogTest = TestHome;

// The suggested name is offered as names are shown, its bad bytes escaped; kept, it
// answers with its own bytes, while a name the user types is taken as typed.
TEST_F(SaveDialogTest, TheSuggestedNameIsShownEscapedAndKeptByItsBytes)
{
    const QString folder = makeDir("Desktop");
    const QString suggested = FileName::decode("Bad\xFF\xFEName.app");
    const struct {
        const char* what;
        std::optional<QString> typed;
        QByteArray answered;
    } cases[] = {
        {"kept", std::nullopt, "Bad\xFF\xFEName.app"},
        {"another name typed", "Mine.app", "Mine.app"},
        {"the escape typed into another name", "Bad\\xFF\\xFEName 2.app", "Bad\\xFF\\xFEName 2.app"},
    };
    for (const auto& c : cases) {
        QString offered;
        QTimer::singleShot(0, [&] {
            auto* files = QApplication::activeModalWidget()->findChild<QFileDialog*>();
            ASSERT_NE(files, nullptr);
            auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            offered = field->text();
            if (c.typed)
                field->setText(*c.typed);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
        });
        const FolderItem chosen = SaveDialog::show({"Create", "Name it", suggested, "Save", FolderItem(folder)});
        EXPECT_EQ(offered, "Bad\\xFF\\xFEName.app") << c.what;
        ASSERT_FALSE(chosen.isNil()) << c.what;
        EXPECT_EQ(FileName::encode(chosen.name()), c.answered) << c.what;
        EXPECT_EQ(chosen.parent().posixPath(), folder) << c.what;
    }
}
