#include "windows/events.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Lives as a child of its control, so it goes when the control goes.
class EventHook final : public QObject
{
public:
    EventHook(QWidget *control, QEvent::Type type, std::function<bool(QEvent *)> handler)
        : QObject(control)
        , m_type(type)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == m_type && m_handler(event);
    }

private:
    const QEvent::Type m_type;
    const std::function<bool(QEvent *)> m_handler;
};

} // namespace

void onKeyDown(QWidget *control, std::function<bool(QChar key)> handler)
{
    new EventHook(control, QEvent::KeyPress, [handler = std::move(handler)](QEvent *event) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const QString text = press->text();
        if (text.size() != 1 || press->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        return handler(text.front());
    });
}

void onMouseDown(QWidget *control, std::function<bool(QPoint position)> handler)
{
    new EventHook(control, QEvent::MouseButtonPress, [handler = std::move(handler)](QEvent *event) {
        return handler(static_cast<QMouseEvent *>(event)->position().toPoint());
    });
}
