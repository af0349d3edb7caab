#include "windows/events.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Lives as a child of its control, so it goes when the control goes.
class KeyDownHook final : public QObject
{
public:
    KeyDownHook(QWidget *control, std::function<bool(QChar)> handler)
        : QObject(control)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *press = static_cast<QKeyEvent *>(event);
        const QString text = press->text();
        if (text.size() != 1 || press->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        return m_handler(text.front());
    }

private:
    const std::function<bool(QChar)> m_handler;
};

} // namespace

void onKeyDown(QWidget *control, std::function<bool(QChar key)> handler)
{
    new KeyDownHook(control, std::move(handler));
}
