// Presses of the launch button on a real main window, through the registration into
// real domain files, with a stub iPhoto in ~/Applications: what the press asks, what
// it quits and starts, and which library iPhoto's domain names afterwards (read with
// python3's plistlib), also as the stub read it when it started.
#include "../library/RegistrationFixture.h"
#include "DomainFaults.h"
#include "StubBundles.h"

#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/FileCalls.h"
#include "framework/KeyState.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace MainModule;

namespace {

enum Answer { OK = 0, Cancel = 1 };

class LaunchPresses : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        iPhotoCreatorCode = uniqueCreatorCode(); // no stub of a test beside this one is taken for it
        iPhotoApp = FolderItem();
        iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
        readAtStart(iPhoto, domainFile("com.apple.iPhoto"));
        libraries = {{"Lib", library("Libraries/Lib", "Lib").posixPath()},
                     {"Other", library("Libraries/Other").posixPath()},
                     {"lib", library("Libraries/lib").posixPath()},
                     {"default", library("Pictures/iPhoto Library").posixPath()}};
        m_oldBeep = Beep::setHook([this] { ++beeps; });
        Clock::setFakeDelay([](double) {});
        window->isActiveWindow = true;
    }
    void TearDown() override
    {
        killStubs(iPhoto);
        FileCalls::setFault({});
        Clock::setFakeDelay({});
        Beep::setHook(m_oldBeep);
        OnSelect = 1;
        window->useDefaultLibrary = false;
        LibraryWindowFixture::TearDown();
    }

    // iPhoto runs with "Other", its domain writable, and a press of the launch button
    // with "Lib" selected is to come, which OK answers when it asks.
    void runIPhotoOnOtherThenPress(int onSelect)
    {
        killStubs(iPhoto);
        ::chmod(QFile::encodeName(domainFile("com.apple.iPhoto")).constData(), 0600);
        window->registerLibrary(FolderItem(libraries.value("Other")), iPhotoCreatorCode);
        ASSERT_TRUE(startStub(iPhoto, {}));
        window->RefreshList("Lib", false, false);
        window->SelectMB()->disabled = false;
        OnSelect = onSelect;
        KeyState::setFake(Qt::NoModifier);
        messages.clear();
        question.clear();
        answerQuestion(OK);
    }

    // Answers the question the press may ask with `button`, and keeps its text. An answer
    // still waiting from an earlier press that asked nothing is dropped: it would
    // otherwise answer this press's question first.
    void answerQuestion(int button)
    {
        m_answer = std::make_unique<QTimer>();
        m_answer->setSingleShot(true);
        QObject::connect(m_answer.get(), &QTimer::timeout, [this, button] {
            if (auto* dialog = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget())) {
                question = dialog->WarningMsgST->toPlainText();
                dialog->PB[size_t(button)]->click();
            }
        });
        m_answer->start(0);
    }

    QString iPhoto;
    QHash<QString, QString> libraries; // by short name
    QString question;
    int beeps = 0;

private:
    std::function<void()> m_oldBeep;
    std::unique_ptr<QTimer> m_answer;
};

TEST_F(LaunchPresses, ScenariosAgainstRealDomainFiles)
{
    const struct {
        const char* what;
        const char* runningWith; // the library a running iPhoto has; nullptr: not running
        bool rowSelected;        // "Lib"; otherwise no row, and the default library is asked for
        int onSelect;
        int answer;      // to the question, when one comes
        int quitDelayMs; // < 0: the stub refuses to quit
        Qt::KeyboardModifiers keys;
        bool asked;
        int quitRequests;
        bool started;
        int beeps;
        const char* registered; // afterwards, by short name
        const char* status;
    } cases[] = {
        {"not running", nullptr, true, 1, Cancel, 0, Qt::NoModifier, false, 0, true, 0, "Lib", ""},
        {"running with the same library", "Lib", true, 1, Cancel, 0, Qt::NoModifier, false, 0, false, 0, "Lib", ""},
        {"another library, OnSelect 0", "Other", true, 0, Cancel, 0, Qt::NoModifier, false, 0, false, 0, "Other", ""},
        {"another library, OnSelect 1, OK", "Other", true, 1, OK, 0, Qt::NoModifier, true, 1, true, 0, "Lib", ""},
        {"another library, OnSelect 1, Cancel", "Other", true, 1, Cancel, 0, Qt::NoModifier, true, 0, false, 0, "Other",
         ""},
        {"another library, OnSelect 2", "Other", true, 2, Cancel, 0, Qt::NoModifier, false, 1, true, 0, "Lib", ""},
        {"a folder differing only in case is another", "lib", true, 2, Cancel, 0, Qt::NoModifier, false, 1, true, 0,
         "Lib", ""},
        {"another library, the stub refuses to quit", "Other", true, 2, Cancel, -1, Qt::NoModifier, false, 1, false, 1,
         "Other", ""},
        {"Command registers only", nullptr, true, 1, Cancel, 0, Qt::ControlModifier, false, 0, false, 0, "Lib",
         "Library Registered (iPhoto)."},
        {"no row, the default library", nullptr, false, 1, Cancel, 0, Qt::NoModifier, false, 0, true, 0, "default", ""},
        {"no row, running with the default library", "default", false, 1, Cancel, 0, Qt::NoModifier, false, 0, false, 0,
         "default", ""},
    };
    QList<std::pair<QString, QString>> lookups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        killStubs(iPhoto);
        setStubQuitDelay(iPhoto, c.quitDelayMs);
        QFile::remove(seenAtStart(iPhoto));
        window->registerLibrary(FolderItem(libraries.value(c.runningWith ? c.runningWith : "Other")),
                                iPhotoCreatorCode);
        if (c.runningWith) {
            ASSERT_TRUE(startStub(iPhoto, {}));
        }
        window->RefreshList(c.rowSelected ? "Lib" : "", false, false);
        if (!c.rowSelected)
            window->LibraryList()->setListIndex(-1);
        window->useDefaultLibrary = !c.rowSelected; // as the default library's menu items press
        window->SelectMB()->disabled = false;
        window->WarningST()->hide();
        OnSelect = c.onSelect;
        KeyState::setFake(c.keys);
        beeps = 0;
        question.clear();
        const qsizetype launches = stubLaunches(iPhoto).size();
        const int quits = stubQuitRequests(iPhoto);
        answerQuestion(c.answer);

        window->SelectMB_Action();

        KeyState::setFake(Qt::NoModifier);
        if (c.started) {
            EXPECT_TRUE(waitUntil([&] { return stubLaunches(iPhoto).size() > launches; }));
        }
        EXPECT_EQ(!question.isEmpty(), c.asked) << qPrintable(question);
        EXPECT_EQ(stubQuitRequests(iPhoto) - quits, c.quitRequests);
        EXPECT_EQ(stubLaunches(iPhoto).size() - launches, c.started ? 1 : 0);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(window->WarningST()->isHidden() ? QString() : window->WarningST()->text(), c.status);
        EXPECT_FALSE(window->launchFromCM || window->withOption || window->withControl || window->withShift)
            << "the press's flags are put back";
        lookups.append({snapshot(domainFile("com.apple.iPhoto")), "RootDirectory"});
        if (c.started)
            lookups.append({snapshot(seenAtStart(iPhoto)), "RootDirectory"});
    }

    // One python run reads every domain file kept above.
    const QStringList values = plistlib(lookups);
    int at = 0;
    for (const auto& c : cases) {
        const QString expected = json(libraries.value(c.registered));
        EXPECT_EQ(values.value(at++), expected) << c.what << ": the domain afterwards";
        if (c.started) {
            EXPECT_EQ(values.value(at++), expected) << c.what << ": the domain as iPhoto read it when it started";
        }
    }
}

// A domain whose new file cannot be made is found before the running iPhoto is
// asked anything or quit: it keeps running on its library, nothing is started or
// written, and the user is told the application, the file and the reason.
TEST_F(LaunchPresses, ADomainThatCannotTakeTheLibraryQuitsNothing)
{
    const QString file = domainFile("com.apple.iPhoto");
    const QString preferences = FileCalls::folderOf(file);
    for (const DomainFault& fault : domainFaults(file)) {
        for (const int onSelect : {1, 2}) {
            SCOPED_TRACE(std::string(fault.what) + ", OnSelect " + std::to_string(onSelect));
            ASSERT_NO_FATAL_FAILURE(runIPhotoOnOtherThenPress(onSelect));
            fault.make();
            const QByteArray before = contentsOf(file);
            const QStringList beside = listing(preferences);
            const qsizetype launches = stubLaunches(iPhoto).size();

            window->SelectMB_Action();
            FileCalls::setFault({});

            EXPECT_EQ(question, "") << "not even asked";
            EXPECT_EQ(stubQuitRequests(iPhoto), 0) << "the running iPhoto keeps running";
            EXPECT_EQ(stubLaunches(iPhoto).size(), launches);
            EXPECT_EQ(messages, QStringList{QString("iPhoto cannot be given \"Lib\": \"%1\" could not be written: %2.")
                                                .arg(file, fault.reason)});
            EXPECT_EQ(contentsOf(file), before);
            EXPECT_EQ(listing(preferences), beside) << "nothing left beside the domain";
        }
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
}

// What changes after the running iPhoto was asked to quit (it locks its own domain as
// it quits, or the disk fills before the new file is put in place) leaves iPhoto quit
// on its old library, and the box says so: the file, the system's reason, and that
// iPhoto was quit and is not started again. Asked or not, the same.
TEST_F(LaunchPresses, AFailureAfterTheQuitSaysIPhotoWasQuit)
{
    const QString file = domainFile("com.apple.iPhoto");
    const struct {
        const char* what;
        std::function<void()> meanwhile; // before the press; the fault comes after the quit
        QString reason;
    } cases[] = {
        {"locked as it quit", [&] { lockAtQuit(iPhoto, file); }, "the file is locked"},
        {"the disk filled after the preparation",
         [&] {
             const QString folder = FileCalls::folderOf(file);
             FileCalls::setFault([folder](FileCalls::Call call, const QString& path) {
                 return call == FileCalls::Call::Rename && FileCalls::folderOf(path) == folder ? ENOSPC : 0;
             });
         },
         qt_error_string(ENOSPC)},
    };
    for (const auto& c : cases) {
        for (const int onSelect : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", OnSelect " + std::to_string(onSelect));
            lockAtQuit(iPhoto, {});
            ASSERT_NO_FATAL_FAILURE(runIPhotoOnOtherThenPress(onSelect));
            c.meanwhile();
            const qsizetype launches = stubLaunches(iPhoto).size();
            const int quits = stubQuitRequests(iPhoto);

            window->SelectMB_Action();
            FileCalls::setFault({});

            EXPECT_EQ(stubQuitRequests(iPhoto) - quits, 1);
            EXPECT_EQ(stubLaunches(iPhoto).size(), launches) << "not started again";
            EXPECT_EQ(messages, QStringList{QString("iPhoto cannot be given \"Lib\": \"%1\" could not be written: %2. "
                                                    "iPhoto was quit and is not started again.")
                                                .arg(file, c.reason)});
            EXPECT_EQ(plistlib(file, "RootDirectory"), json(libraries.value("Other")));
        }
    }
    lockAtQuit(iPhoto, {});
    ::chmod(QFile::encodeName(file).constData(), 0600);
}

// The question's sheet takes the activation, which refuses the launch button: the
// press made after the quit still launches iPhoto with the chosen library.
TEST_F(LaunchPresses, ThePressAfterTheQuestionLaunchesWhileTheButtonIsRefused)
{
    const QScopedValueRollback<bool> feedback(ColorFeedback, true); // the face that refuses
    ASSERT_NO_FATAL_FAILURE(runIPhotoOnOtherThenPress(1));
    window->Event_Activate();
    const qsizetype launches = stubLaunches(iPhoto).size();
    QTimer::singleShot(0, window, [this] { window->Event_Deactivate(); });
    std::optional<bool> refusedAtTheSecondPress;
    MetalButton* button = window->SelectMB();
    const std::function<void()> press = button->Action;
    button->Action = [&] {
        refusedAtTheSecondPress = button->disabled;
        press();
    };

    window->SelectMB_Action();
    button->Action = press;

    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(refusedAtTheSecondPress, std::optional<bool>(true));
    EXPECT_TRUE(waitUntil([&] { return stubLaunches(iPhoto).size() > launches; }));
    EXPECT_EQ(plistlib(domainFile("com.apple.iPhoto"), "RootDirectory"), json(libraries.value("Lib")));
}

// A domain that is a symbolic link keeps it: the file it leads to takes the library.
TEST_F(LaunchPresses, ALinkedDomainKeepsItsLinkAndItsTargetTakesTheLibrary)
{
    const QString file = domainFile("com.apple.iPhoto");
    const QString target =
        writeFile("dotfiles/iphoto.plist",
                  PropertyList::serialize(QVariantMap{{"RootDirectory", libraries.value("Other")}, {"Setting", "kept"}},
                                          PropertyList::Format::XML));
    makeDir("Library/Preferences");
    QFile::remove(file);
    ASSERT_EQ(::symlink("../../dotfiles/iphoto.plist", QFile::encodeName(file).constData()), 0);
    window->RefreshList("Lib", false, false);
    window->SelectMB()->disabled = false;
    KeyState::setFake(Qt::NoModifier);

    window->SelectMB_Action();

    EXPECT_TRUE(waitUntil([&] { return stubLaunches(iPhoto).size() == 1; }));
    EXPECT_EQ(FileCalls::kindOf(file), FileCalls::Kind::Link);
    EXPECT_EQ(FileCalls::linkTarget(file), target);
    EXPECT_EQ(plistlib({{target, "RootDirectory"}, {target, "Setting"}}).mid(0, 2),
              (QStringList{json(libraries.value("Lib")), json("kept")}));
    EXPECT_EQ(listing(FileCalls::folderOf(target)), QStringList{"iphoto.plist"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// An iPhoto that cannot be started is told, with the reason; the library it was
// given stays registered, and the text says so.
TEST_F(LaunchPresses, AnApplicationThatCannotStartIsTold)
{
    const QString program = Bundle::executable(iPhoto);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0644), 0);
    window->RefreshList("Lib", false, false);
    window->SelectMB()->disabled = false;
    KeyState::setFake(Qt::NoModifier);

    window->SelectMB_Action();

    ::chmod(QFile::encodeName(program).constData(), 0755);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "iPhoto could not be started: " + qt_error_string(EACCES) + ". \"Lib\" is its library now.");
    EXPECT_EQ(plistlib(domainFile("com.apple.iPhoto"), "RootDirectory"), json(libraries.value("Lib")));
    EXPECT_TRUE(stubLaunches(iPhoto).isEmpty());
}

} // namespace
