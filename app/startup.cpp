#include "app/startup.h"

#include <QAction>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "app/filetypes.h"
#include "app/tarnik.h"
#include "shell/menu.h"
#include "version.h"
#include "windows/control/controlwnd.h"
#include "windows/planning/planningwnd.h"
#include "windows/splash/aboutwnd.h"
#include "windows/toplevel.h"

using namespace Qt::StringLiterals;

namespace Startup {

namespace {

std::unique_ptr<Tarnik> NewAppInstance(int &argc, char **argv)
{
    auto app = std::make_unique<Tarnik>(argc, argv);
    Tarnik::setApplicationName(QStringLiteral(TARNIK_NAME));
    Tarnik::setApplicationVersion(QStringLiteral(TARNIK_SHORT_VERSION));
    Tarnik::setDesktopFileName(QStringLiteral(TARNIK_APP_ID));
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
    QObject::connect(menu.item(u"PlanningMenuItem"_s), &QAction::triggered, &app,
                     &Tarnik::PlanningMenuItem_Action);
    QObject::connect(menu.item(u"FileQuit"_s), &QAction::triggered, &app, &Tarnik::FileQuit_Action);
}

// The one argument a desktop or Explorer gives for a double-clicked plan file.
QString planArgument()
{
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

QtMessageHandler defaultMessages = nullptr;
QList<std::tuple<QtMsgType, QString, QString>> platformMessages;

// While the application object is made, Qt reports a platform it cannot use (no display, say)
// in warnings and then aborts. The user gets the first of them in one line and an exit code;
// when the start succeeds, the warnings follow their usual way.
void startupMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const QString problem = platformMessages.isEmpty() ? message.section(u'.', 0, 0)
                                                           : std::get<2>(platformMessages.front());
        std::fprintf(stderr, "Tarnik cannot start: %s\n", qPrintable(problem.simplified()));
        std::_Exit(1);
    }
    if (QByteArrayView(context.category).startsWith("qt.qpa"))
        platformMessages.append({type, QString::fromUtf8(context.category), message});
    else
        defaultMessages(type, context, message);
}

void endStartupMessages()
{
    qInstallMessageHandler(defaultMessages);
    for (const auto &[type, category, message] : std::exchange(platformMessages, {})) {
        const QByteArray name = category.toUtf8();
        defaultMessages(type, QMessageLogContext(nullptr, 0, nullptr, name.constData()), message);
    }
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

void LateStartup(const QString &plan)
{
    AboutWnd *const splash = AboutWnd::instance();
    QObject::connect(splash, &AboutWnd::handedOver, splash, [plan] {
        ControlWnd::instance()->Show();
        if (!plan.isEmpty())
            App().openPlanFile(plan);
        else if (PlanningWnd::wasOpenAtQuit())
            App().PlanningMenuItem_Action();
    });
}

int Main(int &argc, char **argv)
{
    defaultMessages = qInstallMessageHandler(startupMessages);
    const std::unique_ptr<Tarnik> app = EarlyStartup(argc, argv);
    endStartupMessages();
    LateStartup(planArgument());
    const int exitCode = Tarnik::exec();
    // The hidden splash window and any information window go before the application object.
    destroyAllWindows();
    return exitCode;
}

} // namespace Startup
