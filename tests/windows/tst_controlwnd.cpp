/*
 * Drives the control window through its sliders, keys and canvases and checks the three places
 * where a slider's move must arrive: the field beside it, the model's inputs and the result label.
 * Most checks are driven by data rows that name controls by their object names. Each row gets a
 * new window from init(), and cleanup() deletes all windows, so the expected results can count on
 * the starting positions of sliders that a row does not move.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "model/numbertext.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList fieldNames{u"kEdit"_s, u"rEdit"_s, u"oEdit"_s, u"Type1Fld"_s, u"Type2Fld"_s};

using Moves = QList<std::pair<QString, int>>;
using Texts = QMap<QString, QString>;
// Reads the model's input that a slider sets.
using Stored = double (*)(const model::SliderInputs &);

} // namespace

// Lets the function pointer travel in a test data column, which holds its values as QVariant.
Q_DECLARE_METATYPE(Stored)

class tst_ControlWnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nothingRunsAtConstruction();
    void sliderSequences_data();
    void sliderSequences();
    void fieldTextsAndModel_data();
    void fieldTextsAndModel();
    void everyDragStepIsShown_data();
    void everyDragStepIsShown();
    void sliderKeys_data();
    void sliderKeys();
    void laterActivationLeavesTheModel();
    void questionMarkShowsOneInformationWindow();

private:
    // Needs no check for null by its callers, because controlOf() ends the run when the name is
    // not found.
    template<typename T> T *find(const QString &name) const { return controlOf<T>(m_window, name); }
    QString result() const { return find<QLabel>(u"nText"_s)->text(); }
    // What the model must hold for the sliders' positions.
    model::SliderInputs fromSliders() const
    {
        // Two sliders count hundredths and one counts items, but the last two hold row numbers of
        // a table. Position 4 of Type1Slider, for one, shows .025 and puts 2.24 in the model. The
        // values are worked out from the sliders alone, so they can be held against what the
        // window made of them.
        return {.r = find<QSlider>(u"rSlider"_s)->value() / 100.0,
                .k = find<QSlider>(u"kSlider"_s)->value(),
                .o = find<QSlider>(u"oSlider"_s)->value() / 100.0,
                .Type1 = model::type1ErrorRow(find<QSlider>(u"Type1Slider"_s)->value()).value,
                .Type2 = model::powerRow(find<QSlider>(u"Type2Slider"_s)->value()).value};
    }

    ControlWnd *m_window = nullptr;
};

void tst_ControlWnd::init()
{
    m_window = ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_ControlWnd::cleanup()
{
    removeAllWindows();
}

void tst_ControlWnd::nothingRunsAtConstruction()
{
    // A field is filled by a move of its own slider, so all are empty at first and the result with
    // its captions is hidden.
    for (const QString &field : fieldNames)
        QVERIFY2(find<QLineEdit>(field)->text().isEmpty(), qPrintable(field));
    for (const char *hidden : {"R3", "SubsFld", "nText"})
        QVERIFY(!find<QWidget>(QString::fromLatin1(hidden))->isVisible());
    QCOMPARE(find<QSlider>(u"kSlider"_s)->value(), 2);
    for (const char *slider : {"rSlider", "oSlider", "Type1Slider", "Type2Slider"})
        QCOMPARE(find<QSlider>(QString::fromLatin1(slider))->value(), 1);

    // The model is not empty, though: it already agrees with the sliders' starting positions. That
    // is why a single move is enough to give a result.
    const model::SliderInputs &inputs = m_window->inputs();
    QCOMPARE(inputs.k, 2);
    QCOMPARE(inputs.r, 0.01);
    QCOMPARE(inputs.o, 0.01);
    QCOMPARE(inputs.Type1, 1.282);
    QCOMPARE(inputs.Type2, 0.253);
}

void tst_ControlWnd::sliderSequences_data()
{
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<Texts>("fields");
    QTest::addColumn<QString>("result");

    // The sliders not named here keep their starting positions, so 60 is the result for two items
    // with the deviates 1.282 and 0.253. The next row adds to the same moves.
    const Moves nullThenAlternative{{u"rSlider"_s, 70}, {u"oSlider"_s, 80}};
    QTest::newRow("null .70 then alternative .80 with the starting deviates")
        << nullThenAlternative
        << Texts{{u"rEdit"_s, u".70"_s},
                 {u"oEdit"_s, u".80"_s},
                 {u"kEdit"_s, {}},
                 {u"Type1Fld"_s, {}},
                 {u"Type2Fld"_s, {}}}
        << u"60"_s;
    QTest::newRow("then error rate .10 and power .95")
        << nullThenAlternative + Moves{{u"Type1Slider"_s, 2}, {u"Type2Slider"_s, 8}}
        << Texts{{u"rEdit"_s, u".70"_s},
                 {u"oEdit"_s, u".80"_s},
                 {u"Type1Fld"_s, u".10"_s},
                 {u"Type2Fld"_s, u".95"_s},
                 {u"kEdit"_s, {}}}
        << u"266"_s;
    // The null and alternative values are both still at .01 here. Only the field of the slider
    // that moved gets a text.
    QTest::newRow("items first: equal alpha values give the infinite result")
        << Moves{{u"kSlider"_s, 3}} << Texts{{u"kEdit"_s, u"3"_s}, {u"rEdit"_s, {}}} << u"∞"_s;
    QTest::newRow("last row of the published table") << Moves{{u"kSlider"_s, 100},
                                                              {u"rSlider"_s, 20},
                                                              {u"oSlider"_s, 80},
                                                              {u"Type1Slider"_s, 2},
                                                              {u"Type2Slider"_s, 8}}
                                                     << Texts{{u"kEdit"_s, u"100"_s}} << u"14"_s;
}

void tst_ControlWnd::sliderSequences()
{
    QFETCH(Moves, moves);
    QFETCH(Texts, fields);
    QFETCH(QString, result);

    for (const auto &[slider, value] : moves)
        find<QSlider>(slider)->setValue(value);

    // Only the fields a row lists are compared. An empty text in the list demands that the field
    // is still blank, as for a slider that was not moved.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(find<QLineEdit>(it.key())->text(), it.value());
    // The fetched variable hides the member function of the same name, hence the explicit this.
    QCOMPARE(this->result(), result);
    for (const char *shown : {"R3", "SubsFld", "nText"})
        QVERIFY(find<QWidget>(QString::fromLatin1(shown))->isVisible());
    QCOMPARE(find<QLabel>(u"SubsFld"_s)->text(), u"Number of subject needed = "_s);
}

void tst_ControlWnd::fieldTextsAndModel_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Stored>("input");
    QTest::addColumn<double>("stored");

    // The type is spelt out so that the lambda becomes a plain function pointer; with auto, its
    // own type would not fit the column.
    const Stored r = [](const model::SliderInputs &inputs) {
        return inputs.r;
    };
    // The number of items is converted so that one column of doubles serves for all the inputs.
    const Stored k = [](const model::SliderInputs &inputs) {
        return double(inputs.k);
    };
    const Stored o = [](const model::SliderInputs &inputs) {
        return inputs.o;
    };
    const Stored type1 = [](const model::SliderInputs &inputs) {
        return inputs.Type1;
    };
    const Stored type2 = [](const model::SliderInputs &inputs) {
        return inputs.Type2;
    };
    QTest::newRow("null at its minimum")
        << u"rSlider"_s << 1 << u"rEdit"_s << u".01"_s << r << 0.01;
    QTest::newRow("null at its maximum")
        << u"rSlider"_s << 99 << u"rEdit"_s << u".99"_s << r << 0.99;
    QTest::newRow("alternative in the middle")
        << u"oSlider"_s << 55 << u"oEdit"_s << u".55"_s << o << 0.55;
    QTest::newRow("items at the maximum")
        << u"kSlider"_s << 100 << u"kEdit"_s << u"100"_s << k << 100.0;
    QTest::newRow("error rate with three decimals")
        << u"Type1Slider"_s << 4 << u"Type1Fld"_s << u".025"_s << type1 << 2.24;
    QTest::newRow("smallest error rate")
        << u"Type1Slider"_s << 6 << u"Type1Fld"_s << u".001"_s << type1 << 3.2905;
    QTest::newRow("power .90 shares a deviate with error rate .20")
        << u"Type2Slider"_s << 7 << u"Type2Fld"_s << u".90"_s << type2 << 1.282;
}

void tst_ControlWnd::fieldTextsAndModel()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(Stored, input);
    QFETCH(double, stored);

    // From the other end first, so that the position is a change even at a slider's minimum.
    auto *control = find<QSlider>(slider);
    // This is the position mirrored within the slider's range. For rSlider, which runs from 1 to
    // 99, position 1 is reached from 99 and position 55 from 45. Without the detour, setting the
    // minimum on a new window would change nothing and the field would stay empty.
    control->setValue(control->maximum() + control->minimum() - position);
    control->setValue(position);

    QCOMPARE(find<QLineEdit>(field)->text(), text);
    // QCOMPARE allows doubles a tiny relative difference, so a value divided by 100 need not match
    // to the last bit.
    QCOMPARE(input(m_window->inputs()), stored);
}

void tst_ControlWnd::everyDragStepIsShown_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("field");
    // The first pair is written out to give the list its element type, which the plain braces
    // after it then take.
    for (const auto &[slider, field] : {std::pair{"kSlider", "kEdit"},
                                        {"rSlider", "rEdit"},
                                        {"oSlider", "oEdit"},
                                        {"Type1Slider", "Type1Fld"},
                                        {"Type2Slider", "Type2Fld"}})
        QTest::newRow(slider) << QString::fromLatin1(slider) << QString::fromLatin1(field);
}

// The thumb is dragged with the mouse from one end to the other; every value it passes
// must reach the field and the result.
void tst_ControlWnd::everyDragStepIsShown()
{
    QFETCH(QString, slider);
    QFETCH(QString, field);
    find<QSlider>(u"oSlider"_s)->setValue(50); // a finite result wherever the null value is

    auto *control = find<QSlider>(slider);
    QSignalSpy moved(control, &QSlider::valueChanged);
    // Marks the thumb as held, as the mouse would. While it is held, positions become values at
    // once only if the slider tracks; without tracking, the value would change at the release
    // alone and the checks in the loop would fail.
    control->setSliderDown(true);
    QStringList fieldTexts;
    QStringList results;
    // The loop starts one above the minimum, where most of the sliders already stand. For rSlider
    // it runs from 2 to 99, which is 98 steps.
    for (int value = control->minimum() + 1; value <= control->maximum(); ++value) {
        control->setSliderPosition(value);
        fieldTexts << find<QLineEdit>(field)->text();
        results << result();
        // The expected text comes from the model's own functions, fed with the slider positions,
        // so a move that failed to reach the window's inputs shows up at the step where it
        // happened.
        QCOMPARE(results.last(),
                 QString::fromStdString(model::resultText(model::sampleSize(fromSliders()))));
    }
    control->setSliderDown(false);

    // One signal for each step and none for the release: for rSlider, 99 − 1 = 98.
    QCOMPARE(moved.count(), control->maximum() - control->minimum());
    QCOMPARE(fieldTexts.size(), moved.count());
    QCOMPARE(fieldTexts.last(), find<QLineEdit>(field)->text());
    // A set drops duplicates, so equal sizes mean that no two steps showed the same text and none
    // was left standing from the step before.
    QCOMPARE(QSet<QString>(fieldTexts.cbegin(), fieldTexts.cend()).size(), fieldTexts.size());
    QVERIFY(!results.contains(QString()));
}

void tst_ControlWnd::sliderKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::newRow("right arrow: one step up") << int(Qt::Key_Right) << u".51"_s;
    QTest::newRow("left arrow: one step down") << int(Qt::Key_Left) << u".49"_s;
    // Page keys would normally move a slider further than the arrows; here both must move it by
    // one.
    QTest::newRow("page up: one step too") << int(Qt::Key_PageUp) << u".51"_s;
    QTest::newRow("page down: one step too") << int(Qt::Key_PageDown) << u".49"_s;
    QTest::newRow("home: the minimum") << int(Qt::Key_Home) << u".01"_s;
    QTest::newRow("end: the maximum") << int(Qt::Key_End) << u".99"_s;
}

void tst_ControlWnd::sliderKeys()
{
    QFETCH(int, key);
    QFETCH(QString, field);
    auto *slider = find<QSlider>(u"oSlider"_s);
    // The middle leaves room in both directions, and as no row expects .50, a key without effect
    // fails.
    slider->setValue(50);
    // The cast back from int makes this a key code and not a character.
    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(find<QLineEdit>(u"oEdit"_s)->text(), field);
}

void tst_ControlWnd::laterActivationLeavesTheModel()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    find<QSlider>(u"rSlider"_s)->setValue(70);

    // Opening another window takes the activation away, so that the control window can be
    // activated a second time.
    InfoWnd *info = InfoWnd::instance();
    QVERIFY(QTest::qWaitForWindowActive(info));
    m_window->Show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // The null value set before must have survived the second activation. The result after the
    // next move confirms it: .70 and .80 give 60, as in the first row of sliderSequences_data().
    QCOMPARE(m_window->inputs().r, 0.70);
    find<QSlider>(u"oSlider"_s)->setValue(80);
    QCOMPARE(result(), u"60"_s);
}

void tst_ControlWnd::questionMarkShowsOneInformationWindow()
{
    auto *questionMark = find<QWidget>(u"Canvas3"_s);
    QTest::mouseClick(questionMark, Qt::LeftButton);
    InfoWnd *info = openWindow<InfoWnd>();
    QVERIFY(info);
    QVERIFY(QTest::qWaitForWindowActive(info));

    // The control window is brought to the front again so that the second click has something to
    // do: the information window must become active once more, and it must be the same object, not
    // a second one.
    m_window->Show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::mouseClick(questionMark, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(info));
    QCOMPARE(openWindow<InfoWnd>(), info);
    QCOMPARE(windowCount<InfoWnd>(), 1);

    // The other two canvases are no buttons for this: clicking them neither opens another
    // information window nor takes the activation from the one that is open.
    QTest::mouseClick(find<QWidget>(u"Canvas2"_s), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>(u"Canvas1"_s), Qt::LeftButton);
    QCOMPARE(windowCount<InfoWnd>(), 1);
    QVERIFY(info->isActiveWindow());
}

QTEST_MAIN(tst_ControlWnd)
#include "tst_controlwnd.moc"
