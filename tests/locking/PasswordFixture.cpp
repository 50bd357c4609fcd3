/*
 * Sets up a list window test in which every outside effect is recorded or faked: messages, sounds
 * and delays go into lists, the clock stands still except when a delay moves it, and each password
 * sheet shown runs the next scripted step. TearDown checks that every scripted step was used, lets
 * pending savers finish, then removes the hooks in the reverse order of SetUp. Tests call script
 * before the operation that shows sheets, and answerWarning before the one that raises a warning.
 */
#include "PasswordFixture.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/WarningDlg.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "framework/Sound.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/ListBox3.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

void PasswordFixture::SetUp()
{
    ListWindowFixture::SetUp();
    svList = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    App()->ListFolder = svList;
    Keychain::setInstance(&keychain);
    MessageBox::setHook([this](const QString& text) { messages << text; });
    // Sounds are named by their resource numbers; the record keeps the catalogue's names.
    QHash<QString, QString> soundNames;
    for (const SoundEntry& entry : soundCatalogue())
        soundNames.insert(QString::number(entry.number), QString::fromLatin1(entry.name));
    // A catalogue number becomes its name, and a sound not in the catalogue keeps its own name
    // through value's default.
    Sound::setPlayHook([this, soundNames](const Sound& s) { sounds << soundNames.value(s.name(), s.name()); });
    Clock::setFakeMicroseconds(1000000);
    // Each delay is recorded and moves the clock on by its length: from 1000000 µs, a 0.25 s delay
    // leaves it at 1250000.
    Clock::setFakeDelay([this](double seconds) {
        delays << seconds;
        Clock::setFakeMicroseconds(Clock::microseconds() + qint64(seconds * 1e6));
    });
    PasswordSheet::setShowHook([this](PasswordSheet& sheet) {
        ++sheetsShown;
        // A failed ASSERT only returns from this lambda, so no step is taken when none is left.
        ASSERT_FALSE(pendingSteps.isEmpty()) << "a sheet was shown that the test did not expect";
        pendingSteps.takeFirst()(sheet);
    });
}

void PasswordFixture::TearDown()
{
    EXPECT_TRUE(pendingSteps.isEmpty()) << "sheets the test expected were not shown";
    // Savers run while the fake clock, keychain and list folder are still in place.
    runSavers();
    PasswordSheet::setShowHook({});
    Clock::setFakeDelay({});
    Clock::setFakeMicroseconds(std::nullopt);
    Sound::setPlayHook({});
    MessageBox::setHook({});
    Keychain::setInstance(nullptr);
    App()->ListFolder = FolderItem();
    ListWindowFixture::TearDown();
}

void PasswordFixture::addLibrary(const QString& name, const QString& record, bool locked, const QString& account)
{
    // A real entry: the list is rebuilt from its folder after a lock or unlock.
    if (svList.child(name).exists())
        svList.child(name).remove();
    FolderItem entry = App()->MakeAlias(FolderItem(makeDir("Libraries/" + name)), svList);
    if (entry.name() != name)
        entry.rename(name);
    if (!record.isEmpty())
        PasswordEntry::write(entry, record, account, nullptr);
    // The locked column is "true" only for a library that has a record.
    window->LibraryList()->AddRow(
        QStringList{name, QStringLiteral("3/14/09"), QStringLiteral("2"), record,
                    locked && !record.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"), account,
                    QStringLiteral("0;0")});
}

QString PasswordFixture::cell(int row, int column) const
{
    return window->LibraryList()->Cell(row, column);
}

void PasswordFixture::select(int row)
{
    window->LibraryList()->setListIndex(row);
}

QByteArray PasswordFixture::resource(const QString& name, int id) const
{
    const auto fork = svList.child(name).openResourceFork();
    // A missing resource fork yields an empty array.
    return fork ? fork->getResource(QStringLiteral("ShvK"), id) : QByteArray();
}

void PasswordFixture::runSavers()
{
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions, so they are sent separately.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PasswordFixture::script(std::initializer_list<Step> steps)
{
    pendingSteps = steps;
}

PasswordFixture::Step PasswordFixture::press(int button, const QString& text, bool keychainBox, bool unlockAll)
{
    return [=](PasswordSheet& sheet) {
        if (auto* unlock = dynamic_cast<EnterPasswordDlg*>(&sheet)) {
            // A null text leaves the unlock field as it was, while the new-password sheet always
            // gets both fields set, even to empty.
            if (!text.isNull())
                unlock->passwordEF->setText(text);
            if (unlockAll)
                unlock->UnlockAllCB->setChecked(true);
        } else if (auto* fresh = dynamic_cast<EnterNewPasswordDlg*>(&sheet)) {
            fresh->PasswordEF->setText(text);
            fresh->ConfirmEF->setText(text);
        }
        if (keychainBox)
            sheet.keychainCB->setChecked(true);
        // at() throws for a button index the sheet does not have.
        sheet.PB.at(size_t(button))->click();
    };
}

PasswordFixture::Step PasswordFixture::forgot()
{
    return [](PasswordSheet& sheet) {
        auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
        unlock.Event_Activate();
        unlock.CarbonEvents1_KeyboardRawKeyModifiersChanged(CarbonEvents::cmdKey | CarbonEvents::optionKey
                                                            | CarbonEvents::controlKey);
        unlock.iForgotPB->click();
    };
}

void PasswordFixture::answerWarning(int button)
{
    // The zero-delay timer fires only once the event loop runs, for example inside the modal
    // warning. It clicks the first visible warning and records a failure if there is none.
    QTimer::singleShot(0, [button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dlg = dynamic_cast<class WarningDlg*>(widget);
            if (dlg && dlg->isVisible()) {
                dlg->PB.at(size_t(button))->click();
                return;
            }
        }
        ADD_FAILURE() << "no warning dialog to answer";
    });
}
