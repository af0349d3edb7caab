#include <QBackingStore>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <optional>

#include "support/windows.h"
#include "windows/control/controlwnd.h"
#include "windows/info/infownd.h"
#include "windows/planning/planningwnd.h"
#include "windows/splash/aboutwnd.h"

using namespace Qt::StringLiterals;

namespace {

using Opener = Window *(*)();

template<typename W> Window *openWindowOf()
{
    return W::instance();
}

// The scale CTest runs this at (QT_SCALE_FACTOR); unset, 100 %.
qreal scale()
{
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return factor > 0 ? factor : 1;
}

// Where a line through the middle of one side of a box meets the box's border, walked from the
// box's inside outwards.
struct Border
{
    int width = 0;
    QPoint outerEdge; // the border's last pixel
    QString fault; // empty when the line ran fill, border, then outside, each in one colour
};

Border walk(const QImage &image, QPoint from, QPoint step, QRgb fill, QRgb border,
            std::optional<QRgb> outside)
{
    const auto colour = [&image](QPoint at) {
        return QColor(image.pixel(at)).name();
    };
    QPoint at = from;
    while (image.valid(at) && image.pixel(at) == fill)
        at += step;
    Border found;
    if (!image.valid(at)) {
        found.fault = u"no border"_s;
        return found;
    }
    while (image.valid(at) && image.pixel(at) == border) {
        found.outerEdge = at;
        at += step;
        ++found.width;
    }
    if (found.width == 0) {
        found.fault = u"%1 between the fill and the border at %2,%3"_s.arg(colour(at))
                          .arg(at.x())
                          .arg(at.y());
    } else if (outside && image.valid(at) && image.pixel(at) != *outside) {
        found.fault = u"%1 outside the border at %2,%3"_s.arg(colour(at)).arg(at.x()).arg(at.y());
    }
    return found;
}

// Measures the four borders of the box whose device-pixel centre is centre; outside, per side
// (top, left, bottom, right), is the colour beyond the border where the image shows it.
// Returns a fault, or an empty text when the borders are all lineWidth wide and the box spans
// size device pixels.
QString checkBorders(const QImage &image, QPoint centre, QSize size, const Rectangle *box,
                     const std::array<std::optional<QRgb>, 4> &outside, int lineWidth)
{
    const std::array<QPoint, 4> steps{QPoint(0, -1), QPoint(-1, 0), QPoint(0, 1), QPoint(1, 0)};
    std::array<Border, 4> borders;
    QStringList faults;
    for (std::size_t side = 0; side < 4; ++side) {
        const QRgb colour = side < 2 ? box->topLeftColor() : box->bottomRightColor();
        borders[side] = walk(image, centre, steps[side], box->fillColor(), colour, outside[side]);
        const char *const names[] = {"top", "left", "bottom", "right"};
        if (!borders[side].fault.isEmpty())
            faults << QString::fromLatin1(names[side]) + u": "_s + borders[side].fault;
        else if (borders[side].width != lineWidth)
            faults << u"%1 border %2 px wide"_s.arg(QString::fromLatin1(names[side]))
                          .arg(borders[side].width);
    }
    if (!faults.isEmpty()) {
        return faults.join(u"; "_s)
            + u" (top, left, bottom, right: %1, %2, %3, %4 px)"_s.arg(borders[0].width)
                  .arg(borders[1].width)
                  .arg(borders[2].width)
                  .arg(borders[3].width);
    }
    const QSize spanned(borders[3].outerEdge.x() - borders[1].outerEdge.x() + 1,
                        borders[2].outerEdge.y() - borders[0].outerEdge.y() + 1);
    if (spanned != size) {
        return u"spans %1x%2 device pixels, not %3x%4"_s.arg(spanned.width())
            .arg(spanned.height())
            .arg(size.width())
            .arg(size.height());
    }
    return {};
}

// The border the rectangles draw: the whole number of device pixels nearest to one logical one.
int lineWidthAt(qreal ratio)
{
    return std::max(1, qRound(ratio));
}

} // namespace

Q_DECLARE_METATYPE(Opener)

// Each window at the scale CTest runs this at: 100, 125, 150, 175 and 200 %. The windows keep
// their settings and sizes, pictures are drawn from enough pixels to stay sharp, no caption is
// cut, and every rectangle's border is as wide on each side and crisp.
class tst_Scaling : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void windowSettings_data();
    void windowSettings();
    void picturesStaySharp_data();
    void picturesStaySharp();
    void captionsAreWhole_data();
    void captionsAreWhole();
    void captionsStayLegible_data();
    void captionsStayLegible();
    void captionsFitWithoutACondensedFace_data();
    void captionsFitWithoutACondensedFace();
    void rectanglesOnScreen_data();
    void rectanglesOnScreen();
    void aRectangleAtAFractionalOffset_data();
    void aRectangleAtAFractionalOffset();
    void planningWindowFitsTheScreen();

private:
    static void windows();
};

// At any scale the planning window opens within the screen, and each control that takes the
// focus can be scrolled into sight.
void tst_Scaling::planningWindowFitsTheScreen()
{
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    PlanningWnd *window
        = PlanningWnd::instance([] { return std::optional<model::planning::TestQuestion>(); });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(screen.contains(window->frameGeometry()),
             qPrintable(u"%1 x %2 on %3 x %4"_s.arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));

    auto *scroll = controlOf<QScrollArea>(window, u"scroll"_s);
    int reached = 0;
    for (QWidget *control : scroll->widget()->findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window))
            continue;
        const QPoint at = control->mapTo(scroll->widget(), QPoint());
        scroll->ensureVisible(at.x(), at.y(), 1, 1);
        const QPoint corner = control->mapTo(scroll->viewport(), QPoint());
        QVERIFY2(scroll->viewport()->rect().contains(corner), qPrintable(control->objectName()));
        ++reached;
    }
    // Past the inputs, the chart and the table, so the walk saw the whole window.
    QVERIFY2(reached > 30, qPrintable(QString::number(reached)));
}

void tst_Scaling::cleanup()
{
    removeAllWindows();
}

void tst_Scaling::windows()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("splash") << &openWindowOf<AboutWnd>;
    QTest::newRow("control") << &openWindowOf<ControlWnd>;
    QTest::newRow("information") << &openWindowOf<InfoWnd>;
}

void tst_Scaling::windowSettings_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("contentSize");
    QTest::addColumn<QSize>("minimumContent");
    QTest::addColumn<QSize>("maximumContent");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("maximize");
    QTest::addColumn<bool>("menuBar");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("centred");

    QTest::newRow("splash: untitled, resizable, yellow")
        << &openWindowOf<AboutWnd> << QString() << QSize(300, 200) << QSize(64, 64)
        << QSize(32000, 32000) << true << true << true << false << QColor(255, 253, 0) << false;
    QTest::newRow("control: fixed, minimizable, with the menus")
        << &openWindowOf<ControlWnd> << u"Tarnik"_s << QSize(500, 425) << QSize(500, 425)
        << QSize(500, 425) << false << true << false << true << QColor(Qt::white) << false;
    QTest::newRow("information: fixed, centred, with the menus")
        << &openWindowOf<InfoWnd> << u"Info"_s << QSize(450, 375) << QSize(450, 375)
        << QSize(450, 375) << false << false << false << true << QColor(Qt::white) << true;
}

void tst_Scaling::windowSettings()
{
    QFETCH(Opener, open);
    QFETCH(QString, title);
    QFETCH(QSize, contentSize);
    QFETCH(QSize, minimumContent);
    QFETCH(QSize, maximumContent);
    QFETCH(bool, resizable);
    QFETCH(bool, minimize);
    QFETCH(bool, maximize);
    QFETCH(bool, menuBar);
    QFETCH(QColor, background);
    QFETCH(bool, centred);

    Window *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->devicePixelRatio(), scale());
    QCOMPARE(window->windowTitle().trimmed(), title);
    const QWidget *content = window->centralWidget();
    QCOMPARE(content->size(), contentSize);
    QCOMPARE(content->minimumSize(), minimumContent);
    QCOMPARE(content->maximumSize(), maximumContent);
    QCOMPARE(window->minimumSize() != window->maximumSize(), resizable);
    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
    QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), maximize);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(window->menuWidget() != nullptr, menuBar);
    QVERIFY(content->autoFillBackground());
    QCOMPARE(content->palette().color(QPalette::Window), background);

    if (centred) {
        const QPoint offCentre
            = window->frameGeometry().center() - window->screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    }
}

void tst_Scaling::picturesStaySharp_data()
{
    windows();
}

void tst_Scaling::picturesStaySharp()
{
    QFETCH(Opener, open);
    Window *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const Canvas *canvas : window->findChildren<Canvas *>()) {
        const QSize needed = (QSizeF(canvas->size()) * scale()).toSize();
        const QSize has = canvas->backdrop().size();
        QVERIFY2(has.width() >= needed.width() && has.height() >= needed.height(),
                 qPrintable(canvas->objectName()));
    }
}

void tst_Scaling::captionsAreWhole_data()
{
    windows();
}

// Whatever fonts the platform has, no caption is cut, and the value fields all share one font.
void tst_Scaling::captionsAreWhole()
{
    QFETCH(Opener, open);
    Window *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
    }
    const QList<QLineEdit *> fields = window->centralWidget()->findChildren<QLineEdit *>();
    for (const QLineEdit *field : fields) {
        QCOMPARE(field->font(), fields.front()->font());
        QCOMPARE(field->font().pointSizeF(), QApplication::font().pointSizeF());
    }
}

void tst_Scaling::captionsStayLegible_data()
{
    windows();
}

// With the condensed face of the platform's family installed (Debian: fonts-dejavu-extra), a
// caption too wide for its box takes that face and keeps its size.
void tst_Scaling::captionsStayLegible()
{
    QFETCH(Opener, open);
    const QString condensed = QFontInfo(QApplication::font()).family() + u" Condensed"_s;
    if (!QFontDatabase::hasFamily(condensed))
        QSKIP(qPrintable(condensed + u" is not installed"_s));

    Window *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QLabel *label : window->findChildren<QLabel *>())
        QVERIFY2(label->font().pointSizeF() >= 8.5, qPrintable(label->objectName()));
}

void tst_Scaling::captionsFitWithoutACondensedFace_data()
{
    windows();
}

// Without a condensed face a caption that does not fit is set only as much smaller as it
// needs: a tenth of a point larger it would not fit.
void tst_Scaling::captionsFitWithoutACondensedFace()
{
    QFETCH(Opener, open);
    Window *window = open();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        QFont platform = QApplication::font();
        platform.setBold(label->font().bold());
        platform.setPointSizeF(label->font().pointSizeF());
        const QFont fitted
            = captionFont(platform, label->text(), label->width(), CondensedFace::Never);
        const QString name = label->objectName();
        QCOMPARE(fitted.families(), platform.families());
        QVERIFY2(QFontMetricsF(fitted).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(name));
        if (fitted.pointSizeF() < platform.pointSizeF()) {
            QFont larger = fitted;
            larger.setPointSizeF(fitted.pointSizeF() + 0.1);
            QVERIFY2(QFontMetricsF(larger).horizontalAdvance(label->text()) > label->width(),
                     qPrintable(name));
        }
    }
}

void tst_Scaling::rectanglesOnScreen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the alpha's red box") << u"Rectangle1"_s;
    QTest::newRow("the result's grey box") << u"R3"_s;
}

// The control window as the screen shows it, with the result box up; each box's children are
// hidden so that the lines through the middle run over the fill.
void tst_Scaling::rectanglesOnScreen()
{
    QFETCH(QString, name);
    auto *window = ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    controlOf<QSlider>(window, u"oSlider"_s)->setValue(80);
    auto *box = controlOf<Rectangle>(window, name);
    QVERIFY(box->isVisible());
    for (QWidget *child : box->findChildren<QWidget *>())
        child->hide();
    QCoreApplication::processEvents();

    // What the screen shows: the window's backing store, in device pixels.
    const qreal ratio = window->devicePixelRatio();
    const QPaintDevice *store = window->backingStore()->paintDevice();
    QCOMPARE(store->devType(), int(QInternal::Image));
    QImage image = static_cast<const QImage *>(store)->copy();
    QCOMPARE(image.size(), (QSizeF(window->size()) * ratio).toSize());
    const QRectF logical(box->mapTo(window, QPointF()), QSizeF(box->size()));
    const QPoint centre = (logical.center() * ratio).toPoint();
    const QRect content(box->mapTo(window->centralWidget(), QPoint()), box->size());
    const QRect area = window->centralWidget()->rect();
    const QRgb white = qRgb(255, 255, 255);
    const auto beyond = [white](bool onEdge) {
        return onEdge ? std::nullopt : std::optional<QRgb>(white);
    };
    const QString fault = checkBorders(
        image, centre, (QSizeF(box->size()) * ratio).toSize(), box,
        {beyond(content.top() == area.top()), beyond(content.left() == area.left()),
         beyond(content.bottom() == area.bottom()), beyond(content.right() == area.right())},
        lineWidthAt(ratio));
    if (!fault.isEmpty())
        image.save(QDir::temp().filePath(u"tst_scaling-%1.png"_s.arg(name)));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_Scaling::aRectangleAtAFractionalOffset_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("100 %") << 1.0 << QPoint(25, 369);
    QTest::newRow("125 %, a quarter pixel in") << 1.25 << QPoint(25, 369);
    QTest::newRow("150 %, half a pixel in") << 1.5 << QPoint(25, 369);
    QTest::newRow("175 %, three quarters in") << 1.75 << QPoint(25, 369);
    QTest::newRow("200 %") << 2.0 << QPoint(25, 369);
}

// A box alone, drawn into an image of that density at an offset that falls between device
// pixels, as a widget inside a window does.
void tst_Scaling::aRectangleAtAFractionalOffset()
{
    QFETCH(qreal, ratio);
    QFETCH(QPoint, offset);
    QWidget page;
    page.resize(offset.x() + 320, offset.y() + 50);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    auto *box = new Rectangle(&page);
    box->setGeometry(QRect(offset, QSize(300, 32)));
    box->setColors(qRgb(230, 230, 230), qRgb(179, 179, 179), qRgb(153, 153, 153));

    QImage image((QSizeF(page.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    page.render(&image);

    const QPoint centre = (QRectF(box->geometry()).center() * ratio).toPoint();
    const QRgb white = qRgb(255, 255, 255);
    const QString fault = checkBorders(image, centre, (QSizeF(box->size()) * ratio).toSize(), box,
                                       {white, white, white, white}, lineWidthAt(ratio));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(tst_Scaling)
#include "tst_scaling.moc"
