#include "windows/firstframe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#endif

using namespace Qt::StringLiterals;

#if QT_CONFIG(xcb)

namespace {

xcb_connection_t *xcbConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb"_s)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_window_t xcbWindow(const QWidget *window)
{
    return static_cast<xcb_window_t>(window->winId());
}

// Where an X window is on its root window, in device pixels, and how it stores pixels.
struct Placement
{
    xcb_window_t root = 0;
    QRect rect;
    std::uint8_t depth = 0;
    xcb_visualid_t visual = 0;
};

std::optional<Placement> placement(xcb_connection_t *connection, xcb_window_t window)
{
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!geometry || !attributes)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return Placement{geometry->root,
                     QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                     geometry->depth, attributes->visual};
}

// Windows of the root window's own kind need no colour map of their own, and take pictures in
// QImage::Format_RGB32 byte for byte: 24-bit true colour, 32 bits a pixel, the host's order.
bool commonPixels(xcb_connection_t *connection, const Placement &place)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST)
        == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    if (!hostOrder || place.depth != 24)
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == place.depth && format.data->bits_per_pixel != 32)
            return false;
    }
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        if (screen.data->root != place.root || screen.data->root_visual != place.visual)
            continue;
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                const xcb_visualtype_t &type = *visual.data;
                if (type.visual_id == place.visual)
                    return type._class == XCB_VISUAL_CLASS_TRUE_COLOR && type.red_mask == 0xff0000
                        && type.green_mask == 0xff00 && type.blue_mask == 0xff;
            }
        }
    }
    return false;
}

// Where `window` is, when it stores its pixels as the copies and uploads here take them.
std::optional<Placement> commonPlacement(xcb_connection_t *connection, const QWidget *window)
{
    std::optional<Placement> place = placement(connection, xcbWindow(window));
    if (place && !commonPixels(connection, *place))
        return std::nullopt;
    return place;
}

xcb_pixmap_t upload(xcb_connection_t *connection, const Placement &place, const QImage &image)
{
    const auto width = static_cast<std::uint16_t>(image.width());
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, place.depth, pixmap, place.root, width,
                      static_cast<std::uint16_t>(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands, since no request may be longer than the server takes.
    const auto stride = static_cast<std::uint32_t>(image.bytesPerLine());
    const auto band = static_cast<int>(
        std::max<std::uint32_t>(1, (xcb_get_maximum_request_length(connection) * 4 - 64) / stride));
    for (int y = 0; y < image.height(); y += band) {
        const int rows = std::min(band, image.height() - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0,
                      place.depth, static_cast<std::uint32_t>(rows) * stride,
                      image.constScanLine(y));
    }
    xcb_free_gc(connection, gc);
    return pixmap;
}

// An unmanaged window over `window` that shows what `window` shows now, copied by the server.
xcb_window_t curtainOver(xcb_connection_t *connection, const QWidget *window)
{
    const std::optional<Placement> place = commonPlacement(connection, window);
    if (!place)
        return 0;
    const QRect &rect = place->rect;
    const auto width = static_cast<std::uint16_t>(rect.width());
    const auto height = static_cast<std::uint16_t>(rect.height());
    const xcb_pixmap_t picture = xcb_generate_id(connection);
    xcb_create_pixmap(connection, place->depth, picture, place->root, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, picture, 0, nullptr);
    xcb_copy_area(connection, xcbWindow(window), picture, gc, 0, 0, 0, 0, width, height);
    xcb_free_gc(connection, gc);

    const xcb_window_t curtain = xcb_generate_id(connection);
    const std::uint32_t values[] = {picture, 1}; // background, override-redirect
    xcb_create_window(connection, place->depth, curtain, place->root,
                      static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                      width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, place->visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
    // The window keeps its background alive.
    xcb_free_pixmap(connection, picture);
    xcb_map_window(connection, curtain);
    xcb_flush(connection);
    return curtain;
}

void destroyCurtain(xcb_window_t curtain)
{
    xcb_connection_t *connection = xcbConnection();
    if (!curtain || !connection)
        return;
    xcb_destroy_window(connection, curtain);
    xcb_flush(connection);
}

// Once the window has been exposed Qt has painted it: the window gets back its background of
// none, so that later exposures look as they always did, and the curtain goes.
class UntilExposed final : public QObject
{
    Q_DISABLE_COPY_MOVE(UntilExposed)
public:
    UntilExposed(QWidget *window, xcb_window_t curtain)
        : QObject(window)
        , m_window(xcbWindow(window))
        , m_curtain(curtain)
    {
        window->windowHandle()->installEventFilter(this);
        // A window that is never exposed, such as one shown minimised, keeps no curtain.
        QTimer::singleShot(1000, this, [this] { destroyCurtain(std::exchange(m_curtain, 0)); });
    }
    ~UntilExposed() override { destroyCurtain(m_curtain); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        if (xcb_connection_t *connection = xcbConnection()) {
            const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
            xcb_change_window_attributes(connection, m_window, XCB_CW_BACK_PIXMAP, &none);
        }
        destroyCurtain(std::exchange(m_curtain, 0));
        deleteLater();
        return false;
    }

private:
    const xcb_window_t m_window;
    xcb_window_t m_curtain;
};

} // namespace

bool showFinishedPictureFirst(QWidget *window)
{
    xcb_connection_t *connection = xcbConnection();
    if (!connection || !window->isWindow() || !window->windowHandle())
        return false;
    const std::optional<Placement> place = commonPlacement(connection, window);
    if (!place)
        return false;
    // The native window takes the widget's size only as it is mapped; the picture has it now.
    window->ensurePolished();
    const qreal ratio = window->devicePixelRatioF();
    QImage picture(window->size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    window->render(&picture);
    const xcb_pixmap_t pixmap = upload(connection, *place, picture);
    xcb_change_window_attributes(connection, xcbWindow(window), XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_pixmap(connection, pixmap);
    return true;
}

SeamlessHandOver::SeamlessHandOver(QWidget *from)
    : m_from(from)
{
    xcb_connection_t *connection = xcbConnection();
    if (!connection)
        return;
    if (from->isVisible())
        m_curtain = curtainOver(connection, from);
    qApp->installEventFilter(this);
}

SeamlessHandOver::~SeamlessHandOver()
{
    qApp->removeEventFilter(this);
    destroyCurtain(m_curtain);
}

// A widget's Show event comes after its native window is made and laid out, and before it is
// mapped.
bool SeamlessHandOver::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow() && window != m_from) {
            qApp->removeEventFilter(this);
            if (showFinishedPictureFirst(window) || m_curtain)
                new UntilExposed(window, std::exchange(m_curtain, 0));
        }
    }
    return QObject::eventFilter(watched, event);
}

#else

bool showFinishedPictureFirst(QWidget *)
{
    return false;
}

SeamlessHandOver::SeamlessHandOver(QWidget *from)
    : m_from(from)
{ }

SeamlessHandOver::~SeamlessHandOver() = default;

bool SeamlessHandOver::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

#endif
