/*
 * Checks the calculator through Qt's accessibility interfaces and simulated keys, as a screen
 * reader or a user without a mouse would meet it. Before each test function, and each row of a
 * data-driven one, init() takes the control window and waits until it is active; cleanup() clears
 * the windows afterwards. The tests find controls by object name, then compare the role, name,
 * value and actions reported with what the window shows. main() starts the program's own
 * application object in place of a plain test one.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTest>

#include "app/startup.h"
#include "app/tarnik.h"
#include "shell/menu.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"

using namespace Qt::StringLiterals;

// What assistive technology learns of the calculator, and the keyboard alone.
class tst_Accessibility : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs the private slots as tests, apart from init(), cleanup() and those ending in
    // _data, which it pairs with a test by name; renaming a test means renaming its _data slot
    // too.
    void init();
    void cleanup();

    void inputsAreNamedByTheirCaptions_data();
    void inputsAreNamedByTheirCaptions();
    void aSliderSetByAssistiveTechnology();
    void slidersTellTheValuesTheirFieldsShow_data();
    void slidersTellTheValuesTheirFieldsShow();
    void theInformationTextIsNamed();
    void pictures_data();
    void pictures();
    void questionMarkIsAButton();
    void windowCommandsFromTheKeyboard();

private:
    QAccessibleInterface *accessible(const QString &name) const
    {
        // Qt keeps and frees the interfaces, so the tests never delete one. They use the result
        // without a null check.
        return QAccessible::queryAccessibleInterface(controlOf<QObject>(m_window, name));
    }

    ControlWnd *m_window = nullptr;
};

void tst_Accessibility::init()
{
    m_window = ControlWnd::instance();
    // A failure here makes QTest skip the test function, so no test runs against an inactive
    // window.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_Accessibility::cleanup()
{
    removeAllWindows();
}

// Each row names a field and its slider, which must both carry the same caption.
void tst_Accessibility::inputsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("caption");
    QTest::newRow("items") << u"kEdit"_s << u"kSlider"_s << u"Number of parts/items in test"_s;
    QTest::newRow("null value") << u"rEdit"_s << u"rSlider"_s
                                << u"Value of coefficient alpha under the null hypothesis"_s;
    QTest::newRow("alternative value")
        << u"oEdit"_s << u"oSlider"_s
        << u"Likely value of coefficient alpha under alternative hypothesis"_s;
    QTest::newRow("error rate") << u"Type1Fld"_s << u"Type1Slider"_s << u"Type I error rate"_s;
    QTest::newRow("power") << u"Type2Fld"_s << u"Type2Slider"_s << u"Power"_s;
}

void tst_Accessibility::inputsAreNamedByTheirCaptions()
{
    QFETCH(QString, field);
    QFETCH(QString, slider);
    QFETCH(QString, caption);

    QAccessibleInterface *fieldInterface = accessible(field);
    QCOMPARE(fieldInterface->role(), QAccessible::EditableText);
    QCOMPARE(fieldInterface->text(QAccessible::Name), caption);
    // The value is changed with the slider; the field only shows it, and must say so.
    QVERIFY(fieldInterface->state().readOnly);
    // The name alone could be a copied string. The relation shows that the field is tied to
    // exactly one label, whose own text is the caption.
    const auto labels = fieldInterface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name), caption);

    QAccessibleInterface *sliderInterface = accessible(slider);
    QCOMPARE(sliderInterface->role(), QAccessible::Slider);
    QCOMPARE(sliderInterface->text(QAccessible::Name), caption);
}

void tst_Accessibility::aSliderSetByAssistiveTechnology()
{
    // Takes the value as shown, .70, not the slider's position, 70.
    accessible(u"rSlider"_s)->valueInterface()->setCurrentValue(0.70);
    accessible(u"oSlider"_s)->valueInterface()->setCurrentValue(0.80);

    QAccessibleTextInterface *field = accessible(u"oEdit"_s)->textInterface();
    QCOMPARE(field->text(0, field->characterCount()), u".80"_s);
    QCOMPARE(accessible(u"SubsFld"_s)->text(QAccessible::Name), u"Number of subject needed = "_s);
    // The caption and the number are separate controls. The test sets neither the items, the error
    // rate nor the power, so 60 also rests on the values the window holds after init().
    QCOMPARE(accessible(u"nText"_s)->text(QAccessible::Name), u"60"_s);
    // A hidden control can still report its text, so being visible is checked apart.
    QVERIFY(!accessible(u"nText"_s)->state().invisible);
}

void tst_Accessibility::slidersTellTheValuesTheirFieldsShow_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("field");
    // The slider's own integer, while value, minimum, maximum and step are in the units of the
    // field: position 70 stands for 0.70.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::newRow("items: 37 parts")
        << u"kSlider"_s << u"kEdit"_s << 37 << u"37"_s << 37.0 << 2.0 << 100.0 << 1.0;
    QTest::newRow("null value .70")
        << u"rSlider"_s << u"rEdit"_s << 70 << u".70"_s << 0.70 << 0.01 << 0.99 << 0.01;
    QTest::newRow("alternative value .80")
        << u"oSlider"_s << u"oEdit"_s << 80 << u".80"_s << 0.80 << 0.01 << 0.99 << 0.01;
    // As the rates fall with rising position, the minimum of 0.001 is the smallest rate, not the
    // rate at the lowest position.
    QTest::newRow("error rate .10 at the second position, the rates falling")
        << u"Type1Slider"_s << u"Type1Fld"_s << 2 << u".10"_s << 0.10 << 0.001 << 0.20 << 0.009;
    // Eight values in steps of .05 from .60 end at .60 + 7 × .05 = .95.
    QTest::newRow("power .95 at the last position")
        << u"Type2Slider"_s << u"Type2Fld"_s << 8 << u".95"_s << 0.95 << 0.60 << 0.95 << 0.05;
}

// A screen reader hears what the field beside the slider shows, not the slider's position,
// and setting that value moves the slider there.
void tst_Accessibility::slidersTellTheValuesTheirFieldsShow()
{
    QFETCH(QString, slider);
    QFETCH(QString, field);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);

    auto *control = controlOf<QSlider>(m_window, slider);
    // Mirrors the position within the range, so that the next line is a real change even if the
    // slider already stood there; QSlider signals nothing when set to its present value. In a
    // range of 2 to 100, 37 goes to 65 first. A position exactly in the middle would mirror onto
    // itself and defeat this.
    control->setValue(control->maximum() + control->minimum() - position);
    control->setValue(position);
    QAccessibleInterface *interface = accessible(slider);
    QCOMPARE(interface->text(QAccessible::Value), text);
    QCOMPARE(controlOf<QLineEdit>(m_window, field)->text(), text);
    QAccessibleValueInterface *values = interface->valueInterface();
    // QCOMPARE allows doubles a small relative difference, which will do for these three; the step
    // is compared as text with 17 digits, enough to tell any two doubles apart.
    QCOMPARE(values->currentValue().toDouble(), value);
    QCOMPARE(values->minimumValue().toDouble(), minimum);
    QCOMPARE(values->maximumValue().toDouble(), maximum);
    // Exact, as a screen reader counts its decimals.
    QCOMPARE(QString::number(values->minimumStepSize().toDouble(), 'g', 17),
             QString::number(step, 'g', 17));

    // Moves away again, which shows that the text follows the slider and leaves setCurrentValue()
    // something to change.
    control->setValue(control->maximum() + control->minimum() - position);
    QVERIFY(interface->text(QAccessible::Value) != text);
    values->setCurrentValue(value);
    // The way back from value to position must land on the same step, for instance 0.10 on
    // position 2 of the error rates.
    QCOMPARE(control->value(), position);
    QCOMPARE(controlOf<QLineEdit>(m_window, field)->text(), text);
}

void tst_Accessibility::theInformationTextIsNamed()
{
    InfoWnd *info = InfoWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(info));
    // Queried directly, since accessible() looks only in the control window.
    QAccessibleInterface *text
        = QAccessible::queryAccessibleInterface(controlOf<QObject>(info, u"EditField1"_s));
    QCOMPARE(text->role(), QAccessible::EditableText);
    QCOMPARE(text->text(QAccessible::Name), u"About the calculation"_s);
}

void tst_Accessibility::pictures_data()
{
    QTest::addColumn<QString>("canvas");
    QTest::addColumn<QString>("name");
    QTest::newRow("the alpha") << u"Canvas1"_s << u"Alpha"_s;
    QTest::newRow("the logo") << u"Canvas2"_s << u"Tarnik"_s;
}

void tst_Accessibility::pictures()
{
    QFETCH(QString, canvas);
    QFETCH(QString, name);
    QAccessibleInterface *picture = accessible(canvas);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), name);
    // A plain picture must offer nothing to press, unlike the question mark in Canvas3.
    QVERIFY(picture->actionInterface()->actionNames().isEmpty());
}

// Canvas3 is named after the window it opens rather than after what it depicts.
void tst_Accessibility::questionMarkIsAButton()
{
    QAccessibleInterface *button = accessible(u"Canvas3"_s);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), u"Information Window"_s);
    QAccessibleActionInterface *actions = button->actionInterface();
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    // Makes sure that the window found below was opened by the press and was not there before.
    QCOMPARE(windowCount<InfoWnd>(), 0);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(QTest::qWaitForWindowActive(openWindow<InfoWnd>()));
}

// The menus have no access keys and the window commands no shortcuts: F10 and the arrows.
void tst_Accessibility::windowCommandsFromTheKeyboard()
{
    QTest::keyClick(m_window, Qt::Key_F10);
    // Retried, as the menu may open only once events are processed; the cast also fails while
    // there is no popup.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QCOMPARE(QApplication::activePopupWidget()->objectName(), u"FileMenu"_s);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Left); // round to the last
    QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), u"WindowMenu"_s);
    QMenu *windowMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // The very object the window's menu shows, as the menu bars share their actions, so pointers
    // can be compared.
    QAction *info = Menu::instance().item(u"InfoMenuItem"_s);
    // The item is second of three. Two presses reach it if the menu opens with nothing
    // highlighted, one if the first item already is; the bound keeps a failure from looping
    // forever.
    for (int press = 0; press < 2 && windowMenu->activeAction() != info; ++press)
        QTest::keyClick(windowMenu, Qt::Key_Down);
    QCOMPARE(windowMenu->activeAction(), info);
    QTest::keyClick(windowMenu, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(openWindow<InfoWnd>()));
}

int main(int argc, char *argv[])
{
    // Declared before the test object and therefore destroyed after it, so the application exists
    // for as long as the tests do.
    const std::unique_ptr<Tarnik> app = Startup::EarlyStartup(argc, argv);
    tst_Accessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
