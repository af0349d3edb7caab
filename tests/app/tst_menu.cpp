/*
 * Checks the menu bar as the user meets it in the control and the information window. init opens
 * both windows anew, so each test starts with the information window in front. The tests reach the
 * menus through menuOf, or the shared QAction objects by name through Menu::instance(), and then
 * look at captions, enabled states, the focused control or the windows that result. The quit tests
 * start the action from a timer inside QCoreApplication::exec and read the outcome from its return
 * value.
 */
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "app/tarnik.h"
#include "shell/menu.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/plan.h"
#include "windows/planning/planningwnd.h"

using namespace Qt::StringLiterals;
namespace mp = model::planning;

namespace {

// A menu as the user reads it: caption and shortcut of each item, "-" for a separator, which
// has no text of its own to show or to read out.
QStringList itemsOf(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        // A separator that did carry text would appear as a dash followed by it, and so fail a
        // comparison with a bare dash. An item without a shortcut ends in the bar, as in "Control
        // Window|".
        if (action->isSeparator())
            items << u"-"_s + action->text();
        else
            items << action->text() + u'|' + action->shortcut().toString();
    }
    return items;
}

QMenuBar *barOf(QMainWindow *window)
{
    // menuWidget makes nothing, where QMainWindow::menuBar would add an empty bar to a window that
    // has none; null here means there is no menu bar.
    return qobject_cast<QMenuBar *>(window->menuWidget());
}

QMenu *menuOf(QMainWindow *window, const QString &title)
{
    for (QAction *action : barOf(window)->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// One way the user asks the program to quit, in that window.
using Quit = void (*)(QMainWindow *window);

// Opens a menu as a click on its title does, and closes it again.
void openAndClose(QMenu *menu)
{
    // popup returns at once, unlike exec, but still announces that the menu is about to show, and
    // opening a menu is what brings the items' enabled states up to date.
    menu->popup(QPoint());
    menu->hide();
}

} // namespace

class tst_Menu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void whatTheUserSees_data();
    void whatTheUserSees();
    void bothWindowsShowTheSameItems();
    void windowCommandsAreEnabledWhenAMenuOpens();
    void windowCommandsFrontTheOneWindow();
    void informationWindowAfterClose();
    void planningWindowFromEitherWindow_data();
    void planningWindowFromEitherWindow();
    void editItemsFollowTheFocusedControl();
    void copyFromAReadOnlyField();
    void undoInTheInformationText();
    void quit_data();
    void quit();
    void quitAsksAboutAPlanFilesChanges_data();
    void quitAsksAboutAPlanFilesChanges();

private:
    // The null value's field, showing ".70", in front with the focus and all of it selected.
    QLineEdit *selectedNullValue() const
    {
        // The focus can be given only in an active window, so null is returned when the window
        // does not come to the front. The field is read-only and gets its text from the slider:
        // position 70 shows as ".70".
        m_control->Show();
        if (!QTest::qWaitForWindowActive(m_control))
            return nullptr;
        controlOf<QSlider>(m_control, u"rSlider"_s)->setValue(70);
        auto *field = controlOf<QLineEdit>(m_control, u"rEdit"_s);
        field->setFocus();
        field->selectAll();
        return field;
    }

    // Both are set afresh by init and not owned here. Once a test has closed a window and the
    // deferred delete has run, its pointer must not be used until the next init.
    ControlWnd *m_control = nullptr;
    InfoWnd *m_info = nullptr;
    QTemporaryDir m_settings;
};

// The planning window keeps its plan between runs: here in a folder of the test's own, empty
// before each test.
void tst_Menu::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void tst_Menu::init()
{
    // Settings objects on one file share their content within a program, so the windows opened
    // next find it empty.
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"Tarnik"_s, u"Tarnik"_s).clear();
    m_control = ControlWnd::instance();
    m_info = InfoWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(m_info));
}

void tst_Menu::cleanup()
{
    removeAllWindows();
}

void tst_Menu::whatTheUserSees_data()
{
    QTest::addColumn<bool>("info");
    QTest::newRow("control window") << false;
    QTest::newRow("information window") << true;
}

void tst_Menu::whatTheUserSees()
{
    QFETCH(bool, info);
    QMainWindow *window = info ? static_cast<QMainWindow *>(m_info) : m_control;

    QStringList titles;
    for (const QAction *title : barOf(window)->actions())
        titles << title->text();
    QCOMPARE(titles, (QStringList{u"File"_s, u"Edit"_s, u"Window"_s}));

    QCOMPARE(itemsOf(menuOf(window, u"File"_s)), QStringList{u"Quit|Ctrl+Q"_s});
    QCOMPARE(itemsOf(menuOf(window, u"Edit"_s)),
             (QStringList{u"Undo|Ctrl+Z"_s, u"-"_s, u"Cut|Ctrl+X"_s, u"Copy|Ctrl+C"_s,
                          u"Paste|Ctrl+V"_s}));
    QCOMPARE(itemsOf(menuOf(window, u"Window"_s)),
             (QStringList{u"Control Window|"_s, u"Information Window|"_s, u"Planning Window|"_s}));
    for (const QAction *title : barOf(window)->actions()) {
        QVERIFY(!title->text().contains(u'&'));
        for (const QAction *item : title->menu()->actions())
            QVERIFY(!item->text().contains(u'&'));
    }
}

void tst_Menu::bothWindowsShowTheSameItems()
{
    // Compares the QAction pointers, not the captions: the windows hold the very same items, so a
    // change to one shows in both.
    for (const QString &title : {u"File"_s, u"Edit"_s, u"Window"_s})
        QCOMPARE(menuOf(m_control, title)->actions(), menuOf(m_info, title)->actions());
    QCOMPARE(menuOf(m_control, u"Window"_s)->actions().first(),
             Menu::instance().item(u"ControlMenuItem"_s));
}

void tst_Menu::windowCommandsAreEnabledWhenAMenuOpens()
{
    QAction *control = Menu::instance().item(u"ControlMenuItem"_s);
    QAction *info = Menu::instance().item(u"InfoMenuItem"_s);
    for (QMainWindow *window :
         {static_cast<QMainWindow *>(m_control), static_cast<QMainWindow *>(m_info)}) {
        for (const QString &title : {u"File"_s, u"Edit"_s, u"Window"_s}) {
            // Disabled by hand before each opening, so that only the opening itself can have
            // enabled them again.
            control->setEnabled(false);
            info->setEnabled(false);
            openAndClose(menuOf(window, title));
            QVERIFY(control->isEnabled());
            QVERIFY(info->isEnabled());
        }
    }
}

void tst_Menu::windowCommandsFrontTheOneWindow()
{
    // Places 0 and 1 are the Control Window and Information Window commands, in the order
    // whatTheUserSees checks.
    menuOf(m_info, u"Window"_s)->actions().at(0)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(m_control));
    menuOf(m_control, u"Window"_s)->actions().at(1)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(m_info));
    menuOf(m_info, u"Window"_s)->actions().at(1)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(m_info));

    // Fronting must also restore: a window that became active but stayed minimized would fail.
    m_control->showMinimized();
    QTRY_VERIFY(m_control->isMinimized());
    menuOf(m_info, u"Window"_s)->actions().at(0)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(m_control));
    QVERIFY(!m_control->isMinimized());

    QCOMPARE(windowCount<ControlWnd>(), 1);
    QCOMPARE(windowCount<InfoWnd>(), 1);
}

void tst_Menu::informationWindowAfterClose()
{
    QVERIFY(m_info->close());
    // From here m_info points to a deleted window; the one the command opens is found through
    // openWindow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(windowCount<InfoWnd>(), 0);
    menuOf(m_control, u"Window"_s)->actions().at(1)->trigger();
    QCOMPARE(windowCount<InfoWnd>(), 1);
    QVERIFY(QTest::qWaitForWindowActive(openWindow<InfoWnd>()));
}

void tst_Menu::planningWindowFromEitherWindow_data()
{
    QTest::addColumn<bool>("fromInfo");
    QTest::newRow("from the control window") << false;
    QTest::newRow("from the information window") << true;
}

// The third Window command opens one planning window, with what the calculator shows, and
// brings it back to the front from either main window. Its note on the calculator's answer
// follows the calculator as it changes.
void tst_Menu::planningWindowFromEitherWindow()
{
    QFETCH(bool, fromInfo);
    // Slider positions are not all hundredths: Type1Slider at 3 means a rate of 0.05 and
    // Type2Slider at 5 a power of 0.80, as the planning window shows below. The other three carry
    // their value directly, 5 items and 70 and 78 hundredths.
    for (const auto &[slider, position] : {std::pair{u"kSlider"_s, 5},
                                           {u"rSlider"_s, 70},
                                           {u"oSlider"_s, 78},
                                           {u"Type1Slider"_s, 3},
                                           {u"Type2Slider"_s, 5}})
        controlOf<QSlider>(m_control, slider)->setValue(position);
    QMainWindow *first = fromInfo ? static_cast<QMainWindow *>(m_info) : m_control;
    QMainWindow *second = fromInfo ? static_cast<QMainWindow *>(m_control) : m_info;

    QAction *const command = menuOf(first, u"Window"_s)->actions().at(2);
    QCOMPARE(command, Menu::instance().item(u"PlanningMenuItem"_s));
    QVERIFY(command->isEnabled());
    command->trigger();
    PlanningWnd *const planning = openWindow<PlanningWnd>();
    QVERIFY(planning);
    QVERIFY(QTest::qWaitForWindowActive(planning));
    QCOMPARE(controlOf<QDoubleSpinBox>(planning, u"items"_s)->value(), 5);
    QCOMPARE(controlOf<QDoubleSpinBox>(planning, u"testNullAlpha"_s)->value(), 0.70);
    QCOMPARE(controlOf<QDoubleSpinBox>(planning, u"testAlternativeAlpha"_s)->value(), 0.78);
    QCOMPARE(controlOf<QDoubleSpinBox>(planning, u"typeOneRate"_s)->value(), 0.05);
    QCOMPARE(controlOf<QDoubleSpinBox>(planning, u"testPower"_s)->value(), 0.80);
    const auto *note = controlOf<QLabel>(planning, u"testNote"_s);
    QCOMPARE(note->text(),
             u"The calculator shows 207: it rounds its normal deviates to three decimals, where "
             "the normal approximation gives 206."_s);
    QVERIFY(note->isVisible());
    // The note goes as soon as the calculator moves away from the plan's values, with no touch on
    // the planning window.
    controlOf<QSlider>(m_control, u"oSlider"_s)->setValue(80);
    QVERIFY(!note->isVisible());

    // Show belongs to Window, not QMainWindow. The downcast holds because both main windows derive
    // from Window.
    static_cast<Window *>(second)->Show();
    QVERIFY(QTest::qWaitForWindowActive(second));
    menuOf(second, u"Window"_s)->actions().at(2)->trigger();
    QVERIFY(QTest::qWaitForWindowActive(planning));
    QCOMPARE(windowCount<PlanningWnd>(), 1);
}

void tst_Menu::editItemsFollowTheFocusedControl()
{
    // Opens the Edit menu before asking, because opening it brings the enabled states up to date.
    // The information window's menu serves for both windows, since they share the items.
    const auto enabled = [] {
        QStringList items;
        openAndClose(menuOf(openWindow<InfoWnd>(), u"Edit"_s));
        for (const char *name : {"EditUndo", "EditCut", "EditCopy", "EditPaste"}) {
            if (Menu::instance().item(QString::fromLatin1(name))->isEnabled())
                items << QString::fromLatin1(name);
        }
        return items;
    };
    // Gives Paste something to put in, so that it depends on the focused control alone.
    QGuiApplication::clipboard()->setText(u"pasted"_s);

    auto *area = controlOf<QPlainTextEdit>(m_info, u"EditField1"_s);
    area->setFocus();
    QCOMPARE(enabled(), QStringList{u"EditPaste"_s});
    area->selectAll();
    QCOMPARE(enabled(), (QStringList{u"EditCut"_s, u"EditCopy"_s, u"EditPaste"_s}));
    // Typing replaces the selected text: nothing is selected afterwards, so Cut and Copy go, and
    // there is a change to undo.
    QTest::keyClicks(area, u"x"_s);
    QCOMPARE(enabled(), (QStringList{u"EditUndo"_s, u"EditPaste"_s}));

    QLineEdit *field = selectedNullValue();
    QVERIFY(field);
    QCOMPARE(enabled(), QStringList{u"EditCopy"_s}); // read-only: nothing but Copy

    controlOf<QSlider>(m_control, u"rSlider"_s)->setFocus();
    QCOMPARE(enabled(), QStringList());
}

void tst_Menu::copyFromAReadOnlyField()
{
    QLineEdit *field = selectedNullValue();
    QVERIFY(field);
    QGuiApplication::clipboard()->setText(u"before"_s);

    QTest::keySequence(field, QKeySequence(u"Ctrl+C"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), u".70"_s);

    QGuiApplication::clipboard()->setText(u"pasted"_s);
    for (const auto *keys : {u"Ctrl+V", u"Ctrl+X", u"Ctrl+Z"})
        QTest::keySequence(field, QKeySequence(QString::fromUtf16(keys)));
    QCOMPARE(field->text(), u".70"_s);
    // Even with the items enabled, Paste and Cut leave a read-only field alone.
    for (const QString &name : {u"EditPaste"_s, u"EditCut"_s}) {
        QAction *item = Menu::instance().item(name);
        // trigger does nothing on a disabled action, so without this the field would not be put to
        // the test.
        item->setEnabled(true);
        item->trigger();
    }
    QCOMPARE(field->text(), u".70"_s);
}

void tst_Menu::undoInTheInformationText()
{
    auto *area = controlOf<QPlainTextEdit>(m_info, u"EditField1"_s);
    area->setFocus();
    const QString original = area->toPlainText();
    QTest::keyClicks(area, u"notes"_s);
    // The cursor stands at the start of the text, so the typed word comes before it.
    QCOMPARE(area->toPlainText(), u"notes"_s + original);

    // Letters typed in one run make a single undo step, so one Undo takes away the whole word.
    QTest::keySequence(area, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(area->toPlainText(), original);

    QTest::keyClicks(area, u"again"_s);
    // Lets the menu enable Undo after the typing; a disabled item would ignore the trigger below.
    openAndClose(menuOf(m_info, u"Edit"_s));
    Menu::instance().item(u"EditUndo"_s)->trigger();
    QCOMPARE(area->toPlainText(), original);
}

void tst_Menu::quit_data()
{
    QTest::addColumn<bool>("fromInfo");
    QTest::addColumn<Quit>("quit");
    // Declared as Quit, so that the lambda becomes a plain function pointer of the column's type.
    const Quit byShortcut = [](QMainWindow *window) {
        QTest::keySequence(window, QKeySequence(u"Ctrl+Q"_s));
    };
    const Quit fromTheMenu = [](QMainWindow *window) {
        menuOf(window, u"File"_s)->actions().first()->trigger();
    };
    QTest::newRow("Ctrl+Q in the control window") << false << byShortcut;
    QTest::newRow("Ctrl+Q in the information window") << true << byShortcut;
    QTest::newRow("File, Quit in the control window") << false << fromTheMenu;
    // The planning window's plan is untouched, so the quit has nothing to ask. A question here
    // would hold the program until the exit with 99.
    const Quit withPlanningOpen = [](QMainWindow *window) {
        Menu::instance().item(u"PlanningMenuItem"_s)->trigger();
        menuOf(window, u"File"_s)->actions().first()->trigger();
    };
    QTest::newRow("File, Quit with the planning window open") << false << withPlanningOpen;
    const Quit closingTheControlWindow = [](QMainWindow *window) {
        Menu::instance().item(u"PlanningMenuItem"_s)->trigger();
        window->close();
    };
    QTest::newRow("closing the control window with the planning window open")
        << false << closingTheControlWindow;
}

void tst_Menu::quit()
{
    QFETCH(bool, fromInfo);
    QFETCH(Quit, quit);
    QMainWindow *window = fromInfo ? static_cast<QMainWindow *>(m_info) : m_control;
    static_cast<Window *>(window)->Show();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Runs once exec has started, since a quit before that would have no loop to end.
    QTimer::singleShot(0, window, [window, quit] { quit(window); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void tst_Menu::quitAsksAboutAPlanFilesChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<double>("itemsInTheFile");

    // The file is first saved with 5 items and the plan then changed to 12, so only Save leaves 12
    // in the file.
    QTest::newRow("save") << int(QMessageBox::Save) << true << 12.0;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << 5.0;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 5.0;
}

// As closing the planning window asks; a Cancel keeps every window open.
void tst_Menu::quitAsksAboutAPlanFilesChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, quits);
    QFETCH(double, itemsInTheFile);
    m_control->Show();
    Menu::instance().item(u"PlanningMenuItem"_s)->trigger();
    auto *planning = openWindow<PlanningWnd>();
    QVERIFY(planning);
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"study.tarnikplan"_s);
    QVERIFY(planning->savePlan(path));
    controlOf<QDoubleSpinBox>(planning, u"items"_s)->setValue(12);
    QVERIFY(planning->isWindowModified());

    QString question;
    QTimer watch;
    // Fires in the question's own event loop, because the Ctrl+Q below does not return until a
    // button has been clicked.
    connect(&watch, &QTimer::timeout, this, [&question, answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            question = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        }
    });
    watch.start(10);
    // Ended by the test only when the quit was cancelled.
    QTimer::singleShot(0, planning, [planning] {
        // Returns only after the question is answered. If the planning window is still open then,
        // the quit was cancelled and nothing else ends the loop: the result 1 says so, against 0
        // for a quit and 99 for a hang.
        QTest::keySequence(planning, QKeySequence(u"Ctrl+Q"_s));
        if (openWindow<PlanningWnd>())
            QCoreApplication::exit(1);
    });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), quits ? 0 : 1);
    QVERIFY2(question.contains(u"not saved"_s), qPrintable(question));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read back from the disk, to judge by what the answer left in the file and not by the window.
    const PlanReading saved = readPlan(file.readAll());
    QVERIFY(saved.plan);
    QCOMPARE(saved.plan->inputs[mp::Input::Items], itemsInTheFile);
    // An accepted quit leaves none of the three windows open, and a Cancel leaves all of them.
    QCOMPARE(openWindow<PlanningWnd>() != nullptr, !quits);
    QCOMPARE(openWindow<ControlWnd>() != nullptr, !quits);
    QCOMPARE(openWindow<InfoWnd>() != nullptr, !quits);
}

int main(int argc, char *argv[])
{
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    tst_Menu test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menu.moc"
