#include "windows/controls.h"

#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "model/numbertext.h"

using namespace Qt::StringLiterals;

namespace {

// A pressable canvas is a button to assistive technology, any other a picture.
class CanvasAccessible final : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(Canvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::Graphic)
    { }

    QAccessible::Role role() const override
    {
        return canvas()->isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override
    {
        return canvas()->isPressable() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && canvas()->isPressable())
            canvas()->press();
    }

private:
    Canvas *canvas() const { return static_cast<Canvas *>(widget()); }
};

// A slider tells the value its position stands for, as its field shows it: ".10", not "2".
class SliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SliderAccessible(Slider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return slider()->valueText();
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return number(slider()->value()); }
    // The position whose value is nearest to the one asked for.
    void setCurrentValue(const QVariant &value) override
    {
        const double wanted = value.toDouble();
        const auto distance = [this, wanted](int position) {
            return std::abs(number(position) - wanted);
        };
        const std::vector<int> all = positions();
        slider()->setValue(*std::ranges::min_element(all, {}, distance));
    }
    QVariant maximumValue() const override { return std::ranges::max(numbers()); }
    QVariant minimumValue() const override { return std::ranges::min(numbers()); }
    // The smallest step between neighbouring positions, which also tells how many decimals
    // the values carry.
    QVariant minimumStepSize() const override
    {
        const std::vector<double> values = numbers();
        double step = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < values.size(); ++i)
            step = std::min(step, std::abs(values[i] - values[i - 1]));
        // Rounded, so that .02 - .01 reads as .01 and a reader's count of decimals is right.
        return std::isinf(step) ? 0.0 : std::round(step * 1e9) / 1e9;
    }

private:
    Slider *slider() const { return static_cast<Slider *>(widget()); }

    double number(int position) const
    {
        const std::optional<double> value
            = model::readNumber(slider()->valueText(position).toStdString());
        return value.value_or(position);
    }
    std::vector<int> positions() const
    {
        std::vector<int> all;
        for (int position = slider()->minimum(); position <= slider()->maximum(); ++position)
            all.push_back(position);
        return all;
    }
    std::vector<double> numbers() const
    {
        std::vector<double> values;
        for (const int position : positions())
            values.push_back(number(position));
        return values;
    }
};

QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Canvas::staticMetaObject.className()))
        return new CanvasAccessible(static_cast<Canvas *>(object));
    if (className == QLatin1StringView(Slider::staticMetaObject.className()))
        return new SliderAccessible(static_cast<Slider *>(object));
    return nullptr;
}

void installAccessibleControls()
{
    static const bool installed = (QAccessible::installFactory(accessibleControl), true);
    Q_UNUSED(installed);
}

} // namespace

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleControls();
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap &picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::setMouseDownHandler(MouseDownHandler handler)
{
    m_mouseDown = std::move(handler);
}

void Canvas::press()
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(rect().center()),
                      mapToGlobal(QPointF(rect().center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&event);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (m_mouseDown && m_mouseDown(event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (m_backdrop.isNull())
        return;
    // Pictures carry more pixels than their canvas, so that they stay sharp on dense screens.
    QSizeF size = m_backdrop.deviceIndependentSize();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_backdrop, m_backdrop.rect());
}

TextArea::TextArea(const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
}

// Qt tries to move the focus before a key gets here; a Tab that arrives found nowhere to go.
void TextArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        event->ignore();
    else
        QPlainTextEdit::keyPressEvent(event);
}

Slider::Slider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    installAccessibleControls();
}

void Slider::setValueText(ValueText valueText)
{
    m_valueText = std::move(valueText);
}

QString Slider::valueText(int position) const
{
    return m_valueText ? m_valueText(position) : QString::number(position);
}

Rectangle::Rectangle(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Rectangle::setColors(QRgb fill, QRgb topLeft, QRgb bottomRight)
{
    m_fill = fill;
    m_topLeft = topLeft;
    m_bottomRight = bottomRight;
    update();
}

// Drawn in device pixels, on the box the backing store gives the widget, so that at a
// fractional scale no border comes out wider than another or blends into the fill.
void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    const QRectF exact = toDevice.mapRect(QRectF(rect()));
    const QRect box(exact.topLeft().toPoint(), exact.size().toSize());
    // The whole number of device pixels nearest to one logical pixel, on every side.
    const int line = std::max(1, qRound(toDevice.m11()));
    painter.setWorldTransform(toDevice.inverted());

    painter.fillRect(box, QColor(m_fill));
    painter.fillRect(QRect(box.left(), box.top(), box.width(), line), QColor(m_topLeft));
    painter.fillRect(QRect(box.left(), box.top(), line, box.height()), QColor(m_topLeft));
    painter.fillRect(QRect(box.left(), box.bottom() - line + 1, box.width(), line),
                     QColor(m_bottomRight));
    painter.fillRect(QRect(box.right() - line + 1, box.top(), line, box.height()),
                     QColor(m_bottomRight));
}

QFont captionFont(const QFont &font, const QString &text, int width, CondensedFace condensed)
{
    const auto fits = [&text, width](const QFont &candidate) {
        return QFontMetricsF(candidate).horizontalAdvance(text) <= width;
    };
    if (fits(font))
        return font;

    QFont fitted = font;
    if (condensed == CondensedFace::WhereInstalled) {
        // Fontconfig also lists a family's condensed faces as a family of their own.
        const QString family = QFontInfo(font).family() + u" Condensed"_s;
        if (QFontDatabase::hasFamily(family)) {
            fitted.setFamilies({family});
            if (fits(fitted))
                return fitted;
        }
    }

    // A tenth of a point at a time, as glyph widths do not follow the size exactly.
    for (int tenths = int(std::ceil(fitted.pointSizeF() * 10)) - 1; tenths > 10; --tenths) {
        fitted.setPointSizeF(tenths / 10.0);
        if (fits(fitted))
            break;
    }
    return fitted;
}
