#include "app/startup.h"

#include <QAction>
#include <QIcon>

#include "app/filetypes.h"
#include "app/menu.h"
#include "app/tarnik.h"
#include "version.h"
#include "windows/splash/aboutwnd.h"
#include "windows/window.h"

using namespace Qt::StringLiterals;

namespace Startup {

namespace {

std::unique_ptr<Tarnik> NewAppInstance(int &argc, char **argv)
{
    auto app = std::make_unique<Tarnik>(argc, argv);
    Tarnik::setApplicationName(QStringLiteral(TARNIK_NAME));
    Tarnik::setApplicationVersion(QStringLiteral(TARNIK_SHORT_VERSION));
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(u":/icons/tarnik-%1.png"_s.arg(size));
    Tarnik::setWindowIcon(icon);
    // The menu bar is built here, once; both main windows show its items.
    Menu::instance();
    return app;
}

void ApplicationAddMenuHandlers()
{
    Tarnik &app = App();
    const Menu &menu = Menu::instance();
    QObject::connect(menu.item(u"ControlMenuItem"_s), &QAction::triggered, &app,
                     &Tarnik::ControlMenuItem_Action);
    QObject::connect(menu.item(u"InfoMenuItem"_s), &QAction::triggered, &app,
                     &Tarnik::InfoMenuItem_Action);
}

} // namespace

std::unique_ptr<Tarnik> EarlyStartup(int &argc, char **argv)
{
    // Fractional scale factors as the screen asks, so pictures are drawn at the real density.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    InitFileTypes();
    std::unique_ptr<Tarnik> app = NewAppInstance(argc, argv);
    ApplicationAddMenuHandlers();
    return app;
}

void LateStartup()
{
    AboutWnd::instance();
}

int Main(int &argc, char **argv)
{
    const std::unique_ptr<Tarnik> app = EarlyStartup(argc, argv);
    LateStartup();
    const int exitCode = Tarnik::exec();
    // The hidden splash window and any information window go before the application object.
    destroyAllWindows();
    return exitCode;
}

} // namespace Startup
