#pragma once

#include <QPixmap>
#include <QPlainTextEdit>
#include <QRect>
#include <QRgb>
#include <QSlider>
#include <QWidget>

#include <functional>

enum class ControlKind { Label, TextField, TextArea, Slider, Rectangle, Canvas, Timer };

// One row of a window's control table. The geometry is in the window's content coordinates,
// also for a control inside another; what a row leaves out keeps the defaults below.
struct ControlSpec
{
    const char *name;
    ControlKind kind;
    const char *parent = nullptr; // the containing control; none: the content area
    QRect geometry = {};
    int tabIndex = 0;
    bool tabStop = false;
    Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    bool visible = true;
    bool enabled = true;
    const char *text = ""; // UTF-8
    bool bold = false;
    int pointSize = 0; // 0: the system font's own size
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QRgb textColor = qRgb(0, 0, 0);
    bool readOnly = false;
    QRgb fillColor = qRgb(255, 255, 255);
    QRgb topLeftColor = qRgb(0, 0, 0);
    QRgb bottomRightColor = qRgb(0, 0, 0);
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    int period = 0; // milliseconds, repeating
    QPixmap (*picture)() = nullptr;
    const char *caption = nullptr; // the label that names the control for screen readers
    const char *accessibleName = nullptr; // the name of a control that no label names
};

// Shows its backdrop picture and nothing else, fitted and centred; never takes the focus.
// With a mouse-down handler it acts as a button, also for assistive technology.
class Canvas final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Canvas)
public:
    // Returns true when it has handled the press.
    using MouseDownHandler = std::function<bool(QPoint position)>;

    explicit Canvas(QWidget *parent);

    void setBackdrop(const QPixmap &picture);
    const QPixmap &backdrop() const { return m_backdrop; }

    void setMouseDownHandler(MouseDownHandler handler);
    bool isPressable() const { return bool(m_mouseDown); }
    // A press in the middle, as an accessibility client asks for one.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_backdrop;
    MouseDownHandler m_mouseDown;
};

// Multi-line plain text in which Tab never types a tab: it moves the focus, or does nothing
// when there is nowhere else to go.
class TextArea final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextArea)
public:
    TextArea(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A horizontal slider whose positions stand for values shown as text, ".10" for position 2 say.
// Assistive technology reads and sets those values rather than the positions.
class Slider final : public QSlider
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Slider)
public:
    using ValueText = std::function<QString(int position)>;

    explicit Slider(QWidget *parent);

    void setValueText(ValueText valueText);
    // Without a ValueText, a position stands for itself.
    QString valueText(int position) const;
    QString valueText() const { return valueText(value()); }

private:
    ValueText m_valueText;
};

// A filled box with a one-pixel border drawn in one colour on its top and left edges and in
// another on its bottom and right edges; on a dense screen the border is as many whole device
// pixels wide on every side.
class Rectangle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rectangle)
public:
    explicit Rectangle(QWidget *parent);

    void setColors(QRgb fill, QRgb topLeft, QRgb bottomRight);
    QRgb fillColor() const { return m_fill; }
    QRgb topLeftColor() const { return m_topLeft; }
    QRgb bottomRightColor() const { return m_bottomRight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb m_fill = 0;
    QRgb m_topLeft = 0;
    QRgb m_bottomRight = 0;
};

// Whether a caption may take the condensed face of its font's family, where one is installed.
enum class CondensedFace { WhereInstalled, Never };

// The most legible font that shows text whole in width: font as it is; else the condensed face
// of its family at the same size; else that face, or font without one, only as much smaller as
// the text needs.
QFont captionFont(const QFont &font, const QString &text, int width,
                  CondensedFace condensed = CondensedFace::WhereInstalled);
