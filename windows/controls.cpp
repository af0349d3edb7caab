#include "windows/controls.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

QAccessibleInterface *accessibleCanvas(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Canvas::staticMetaObject.className()))
        return new CanvasAccessible(static_cast<Canvas *>(object));
    return nullptr;
}

} // namespace

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(accessibleCanvas), true);
    Q_UNUSED(accessible);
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

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, QColor(m_fill));
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), QColor(m_topLeft));
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), QColor(m_topLeft));
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), QColor(m_bottomRight));
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), QColor(m_bottomRight));
}
