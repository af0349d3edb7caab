#pragma once

#include <QString>

#include <memory>

class Tarnik;

// The program from start to end, in the order the steps must run.
namespace Startup {

// Everything up to the first window: high-DPI, file types, the application object with its
// version and menu bar, then the menu handlers.
std::unique_ptr<Tarnik> EarlyStartup(int &argc, char **argv);

// The first window: the splash window, which shows itself and hands over to the control window;
// then the plan file, if one is given, in the planning window.
void LateStartup(const QString &plan = {});

// Start-up, the event loop, and the end of the run; returns the exit code.
int Main(int &argc, char **argv);

} // namespace Startup
