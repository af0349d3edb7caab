/*
 * Holds the control window to a table of its controls and to fixed colours, fonts, pictures and
 * tab order. init() gets a window before each test and before each row of controls(), and the
 * lookups go through the pointer it stores; cleanup() then removes the windows. Positions are
 * measured from the content area, even for a control that sits inside a rectangle.
 */
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "shell/pictures.h"
#include "support/windows.h"
#include "windows/control/controlwnd.h"

using namespace Qt::StringLiterals;

class tst_Layout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void colours();
    void fonts();
    void pictures();
    void tabOrder();

private:
    template<typename T> T *find(const char *name) const
    {
        return controlOf<T>(m_window, QString::fromLatin1(name));
    }

    // Set by init() and not reset by cleanup(), so it may be used only inside a test.
    ControlWnd *m_window = nullptr;
};

void tst_Layout::init()
{
    m_window = ControlWnd::instance();
    // When this fails Qt Test skips the test function, so no test works on a window that never
    // appeared.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_Layout::cleanup()
{
    removeAllWindows();
}

void tst_Layout::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("tabStop");

    struct Row
    {
        // The name becomes the row's tag, which controls() reads back as the object name to look
        // for, so it must match exactly. The parent is the direct one, not just an ancestor.
        const char *name, *kind, *parent;
        QRect geometry;
        bool shown, tabStop;
    };
    // Geometry is x, y, width and height from the content area's corner, also for nested controls:
    // SubsFld at (32, 374) inside R3 at (25, 369) lies 7 right and 5 down within it. A control
    // moved to another parent keeps its numbers here and changes the parent column.
    const Row rows[] = {
        {"Text5", "QLabel", "content", {200, 285, 67, 20}, true, false},
        {"Rectangle1", "Rectangle", "content", {0, 0, 105, 84}, true, false},
        {"Canvas1", "Canvas", "Rectangle1", {2, 2, 100, 80}, true, false},
        {"rEdit", "QLineEdit", "content", {26, 165, 60, 20}, true, true},
        {"kEdit", "QLineEdit", "content", {26, 108, 60, 20}, true, true},
        {"R3", "Rectangle", "content", {25, 369, 300, 32}, false, false},
        {"SubsFld", "QLabel", "R3", {32, 374, 185, 20}, false, false},
        {"nText", "QLabel", "R3", {221, 374, 95, 20}, false, false},
        {"Text9", "QLabel", "content", {317, 33, 175, 20}, true, false},
        {"rSlider", "Slider", "content", {25, 190, 450, 20}, true, true},
        {"kSlider", "Slider", "content", {25, 133, 450, 20}, true, true},
        {"Text2", "QLabel", "content", {97, 165, 347, 20}, true, false},
        {"Text3", "QLabel", "content", {96, 108, 331, 20}, true, false},
        {"oEdit", "QLineEdit", "content", {26, 225, 60, 20}, true, true},
        {"oSlider", "Slider", "content", {25, 250, 450, 20}, true, true},
        {"Text8", "QLabel", "content", {96, 225, 380, 20}, true, false},
        {"Type1Fld", "QLineEdit", "content", {26, 285, 60, 20}, true, true},
        {"Type1Slider", "Slider", "content", {25, 310, 170, 20}, true, true},
        {"Text7", "QLabel", "content", {95, 285, 100, 20}, true, false},
        {"Type2Fld", "QLineEdit", "content", {306, 285, 60, 20}, true, true},
        {"Type2Slider", "Slider", "content", {305, 310, 170, 20}, true, true},
        {"Text1", "QLabel", "content", {374, 285, 50, 20}, true, false},
        {"Canvas2", "Canvas", "content", {109, 20, 188, 49}, true, false},
        {"Canvas3", "Canvas", "content", {439, 353, 39, 52}, true, false},
    };
    for (const Row &row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.kind) << QString::fromLatin1(row.parent)
                                << row.geometry << row.shown << row.tabStop;
    }
}

void tst_Layout::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, shown);
    QFETCH(bool, tabStop);

    const QList<QWidget *> named
        = m_window->findChildren<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    // Catches a missing control as well as two with the same name, before front() is used on the
    // list.
    QCOMPARE(named.size(), 1);
    const QWidget *control = named.front();
    // className() names the exact class, so a subclass with its own Q_OBJECT would fail here even
    // though a cast would accept it.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    const QPoint topLeft = control->mapTo(m_window->centralWidget(), QPoint());
    QCOMPARE(QRect(topLeft, control->size()), geometry);
    // isVisible() would depend on every ancestor too; isHidden() reads the control's own state.
    QCOMPARE(!control->isHidden(), shown);
    // Tests the Tab bit alone, because a policy such as Qt::StrongFocus combines it with others.
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabStop);
    QVERIFY(control->toolTip().isEmpty());
}

void tst_Layout::colours()
{
    const QColor darkRed(200, 0, 0);
    const auto boxColours = [this](const char *name) {
        const auto *box = find<Rectangle>(name);
        // The order is fill, top left, bottom right, and the expected lists below follow it.
        return QList<QColor>{box->fillColor(), box->topLeftColor(), box->bottomRightColor()};
    };
    // The parentheses around the list keep the macro from taking its commas as argument
    // separators.
    QCOMPARE(boxColours("Rectangle1"), (QList<QColor>{darkRed, Qt::black, Qt::black}));
    QCOMPARE(boxColours("R3"),
             (QList<QColor>{QColor(230, 230, 230), QColor(179, 179, 179), QColor(153, 153, 153)}));

    for (const QLabel *label : m_window->findChildren<QLabel *>()) {
        const QString name = label->objectName();
        const bool accent = name == u"Text9"_s || name == u"nText"_s;
        // The group is named because a disabled label draws from the Disabled one, and Text5 is
        // disabled; its Active colour must still be black.
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
                 accent ? darkRed : QColor(Qt::black));
    }
    for (const QLineEdit *field : m_window->findChildren<QLineEdit *>()) {
        QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(field->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        QVERIFY(field->isReadOnly());
    }
}

void tst_Layout::fonts()
{
    const QFont note = find<QLabel>("Text5")->font();
    const QFont copyright = find<QLabel>("Text9")->font();
    QVERIFY(!note.bold());
    QVERIFY(!find<QLabel>("Text5")->isEnabled());
    QVERIFY(copyright.bold());
    // Both are size 9 in the table, and smaller only where that face does not fit the box.
    for (const QLabel *label : {find<QLabel>("Text5"), find<QLabel>("Text9")}) {
        QFont larger = label->font();
        QVERIFY2(larger.pointSizeF() <= 9, qPrintable(label->objectName()));
        // A reduced size must be the largest that fits, to a tenth of a point: at 8.4 the text has
        // to overflow the label at 8.5. This keeps the fitting from shrinking a caption further
        // than it needs.
        if (larger.pointSizeF() < 9) {
            larger.setPointSizeF(larger.pointSizeF() + 0.1);
            QVERIFY2(QFontMetricsF(larger).horizontalAdvance(label->text()) > label->width(),
                     qPrintable(label->objectName()));
        }
    }

    for (const QWidget *control : m_window->findChildren<QWidget *>()) {
        if (qobject_cast<const QLabel *>(control) || qobject_cast<const QLineEdit *>(control)) {
            // Both sides are truth values: bold is expected of each label and field except Text5.
            QCOMPARE(control->font().bold(), control != find<QLabel>("Text5"));
            QVERIFY(!control->font().italic());
        }
    }
}

void tst_Layout::pictures()
{
    // Equal cache keys mean that the canvas shares the picture's own pixels and does not merely
    // look like it. A picture scaled or converted on the way would get a new key.
    QCOMPARE(find<Canvas>("Canvas1")->backdrop().cacheKey(), Pictures::alpha2().cacheKey());
    QCOMPARE(find<Canvas>("Canvas2")->backdrop().cacheKey(), Pictures::Tarnik48().cacheKey());
    QCOMPARE(find<Canvas>("Canvas3")->backdrop().cacheKey(), Pictures::Quest().cacheKey());
    // Null pictures share one key, so the comparison above would also pass if Quest had failed to
    // load.
    QVERIFY(!Pictures::Quest().isNull());
}

void tst_Layout::tabOrder()
{
    // Without an active window focusWidget() is null, and the loop below would dereference it.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    find<QLineEdit>("rEdit")->setFocus();
    QStringList visited;
    // Ten controls take the focus; the eleventh name shows that Tab wraps from the last one back
    // to rEdit.
    for (int i = 0; i < 11; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited,
             (QStringList{u"rEdit"_s, u"kEdit"_s, u"rSlider"_s, u"kSlider"_s, u"oEdit"_s,
                          u"oSlider"_s, u"Type1Fld"_s, u"Type1Slider"_s, u"Type2Fld"_s,
                          u"Type2Slider"_s, u"rEdit"_s}));
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
