#include "windows/window.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QWidget *newControl(const ControlSpec &spec, QWidget *parent)
{
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(text, parent);
        label->setAlignment(spec.alignment);
        return label;
    }
    case ControlKind::TextField: {
        auto *field = new QLineEdit(text, parent);
        field->setReadOnly(spec.readOnly);
        return field;
    }
    case ControlKind::TextArea: {
        auto *area = new TextArea(text, parent);
        area->setReadOnly(spec.readOnly);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return area;
    }
    case ControlKind::Slider: {
        auto *slider = new Slider(parent);
        slider->setRange(spec.minimum, spec.maximum);
        slider->setValue(spec.value);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTracking(true);
        return slider;
    }
    case ControlKind::Rectangle: {
        auto *rectangle = new Rectangle(parent);
        rectangle->setColors(spec.fillColor, spec.topLeftColor, spec.bottomRightColor);
        return rectangle;
    }
    case ControlKind::Canvas:
        return new Canvas(parent);
    case ControlKind::Timer:
        break;
    }
    Q_UNREACHABLE();
    return nullptr;
}

bool takesFocus(ControlKind kind)
{
    return kind == ControlKind::TextField || kind == ControlKind::TextArea
        || kind == ControlKind::Slider;
}

void applyFontAndColors(const ControlSpec &spec, QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(spec.bold);
    if (spec.pointSize > 0)
        font.setPointSize(spec.pointSize);
    widget->setFont(font);

    const bool textBox = spec.kind == ControlKind::TextField || spec.kind == ControlKind::TextArea;
    QPalette palette = widget->palette();
    // The disabled group keeps the platform's look for disabled text.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, textBox ? QPalette::Text : QPalette::WindowText, spec.textColor);
    if (textBox)
        palette.setColor(QPalette::Base, Qt::white);
    widget->setPalette(palette);
}

// The fixed boxes suit a narrow system font. Where the platform's font is wider, a caption
// that would be cut takes the most legible font that shows it whole; the others, and the
// fields, keep the sizes the table gives.
void fitCaptions(QWidget *content)
{
    for (QLabel *label : content->findChildren<QLabel *>())
        label->setFont(captionFont(label->font(), label->text(), label->width()));
}

// Places widget at geometry given in the content area's coordinates, whatever its parent.
void placeInContent(QWidget *content, QWidget *widget, const QRect &geometry)
{
    widget->setGeometry(geometry.translated(-widget->parentWidget()->mapTo(content, QPoint())));
}

} // namespace

Window::Window()
{
    auto *content = new QWidget(this);
    content->setObjectName(u"content"_s);
    content->installEventFilter(this);
    setCentralWidget(content);
}

void Window::Event_EnableMenuItems()
{
    menuItem(u"ControlMenuItem"_s)->setEnabled(true);
    menuItem(u"InfoMenuItem"_s)->setEnabled(true);
}

void Window::applySettings(const WindowSettings &settings)
{
    if (settings.menuBar) {
        const QMenuBar *const bar = useSharedMenuBar();
        for (const QAction *title : bar->actions())
            connect(title->menu(), &QMenu::aboutToShow, this, &Window::Event_EnableMenuItems);
    }

    Qt::WindowFlags flags = (settings.dialogFrame ? Qt::Dialog : Qt::Window)
        | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, settings.minimizeButton);
    flags.setFlag(Qt::WindowMaximizeButtonHint, settings.maximizeButton);
    setWindowFlags(flags);
    // Qt puts the application's name in a title bar whose title is empty; a blank keeps it empty.
    setWindowTitle(*settings.title ? QString::fromUtf8(settings.title) : u" "_s);

    QWidget *const content = centralWidget();
    m_contentSize = settings.contentSize;
    if (settings.resizable) {
        content->setMinimumSize(settings.minimumSize);
        content->setMaximumSize(settings.maximumSize);
        resize(settings.contentSize);
    } else {
        content->setFixedSize(settings.contentSize);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(settings.background));
    content->setPalette(palette);
    content->setAutoFillBackground(true);

    m_centred = settings.centred;
}

void Window::createControls(std::span<const ControlSpec> controls)
{
    QWidget *const content = centralWidget();
    std::vector<std::pair<int, QWidget *>> tabChain;
    std::vector<std::pair<QWidget *, const char *>> captioned;
    for (const ControlSpec &spec : controls) {
        QWidget *const parent
            = spec.parent ? control<QWidget>(QString::fromUtf8(spec.parent)) : content;
        if (spec.kind == ControlKind::Timer) {
            auto *timer = new QTimer(parent);
            timer->setObjectName(QString::fromUtf8(spec.name));
            timer->setInterval(spec.period);
            timer->start();
            continue;
        }

        QWidget *const widget = newControl(spec, parent);
        widget->setObjectName(QString::fromUtf8(spec.name));
        if (spec.kind == ControlKind::Canvas)
            static_cast<Canvas *>(widget)->setBackdrop(spec.picture ? spec.picture() : QPixmap());

        placeInContent(content, widget, spec.geometry);
        m_anchored.push_back({widget, spec.geometry, spec.anchors});
        applyFontAndColors(spec, widget);
        if (spec.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(spec.accessibleName));
        if (spec.caption)
            captioned.emplace_back(widget, spec.caption);
        widget->setEnabled(spec.enabled);
        if (!spec.visible)
            widget->hide();
        if (takesFocus(spec.kind)) {
            widget->setFocusPolicy(spec.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            if (spec.tabStop)
                tabChain.emplace_back(spec.tabIndex, widget);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }

    fitCaptions(content);

    // A caption may come after the controls it names; its first control is its buddy.
    for (const auto &[widget, caption] : captioned) {
        auto *label = control<QLabel>(QString::fromUtf8(caption));
        widget->setAccessibleName(label->text());
        if (!label->buddy())
            label->setBuddy(widget);
    }

    // Every control that takes the focus sits on the content area, so one chain orders them.
    std::ranges::stable_sort(tabChain, {}, &std::pair<int, QWidget *>::first);
    for (std::size_t i = 1; i < tabChain.size(); ++i)
        setTabOrder(tabChain[i - 1].second, tabChain[i].second);
}

QAction *Window::menuItem(const QString &name) const
{
    const auto *bar = qobject_cast<const QMenuBar *>(menuWidget());
    if (!bar)
        return nullptr;
    for (const QAction *title : bar->actions()) {
        for (QAction *item : title->menu()->actions()) {
            if (item->objectName() == name)
                return item;
        }
    }
    return nullptr;
}

// The frame's size is known once the platform window exists, just before it is shown.
void Window::showEvent(QShowEvent *event)
{
    if (std::exchange(m_centred, false)) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    TopLevelWindow::showEvent(event);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        followAnchors();
    return TopLevelWindow::eventFilter(watched, event);
}

// A control keeps its distance to each edge it is anchored to; anchored to two opposite
// edges it stretches. Parents come before their children, so each parent is in place first.
void Window::followAnchors()
{
    QWidget *const content = centralWidget();
    const QSize grown = content->size() - m_contentSize;
    for (const Anchored &control : m_anchored) {
        QRect geometry = control.geometry;
        if (control.anchors & Qt::RightEdge) {
            if (control.anchors & Qt::LeftEdge)
                geometry.setRight(geometry.right() + grown.width());
            else
                geometry.translate(grown.width(), 0);
        }
        if (control.anchors & Qt::BottomEdge) {
            if (control.anchors & Qt::TopEdge)
                geometry.setBottom(geometry.bottom() + grown.height());
            else
                geometry.translate(0, grown.height());
        }
        placeInContent(content, control.widget, geometry);
    }
}
