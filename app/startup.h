#pragma once

#include <memory>

class Tarnik;

// The program from start to end, in the order the steps must run.
namespace Startup {

// Everything up to the first window: high-DPI, file types, the application object with its
// version and menu bar, then the menu handlers.
std::unique_ptr<Tarnik> EarlyStartup(int &argc, char **argv);

// The first window: the splash window, which shows itself and hands over to the control window.
void LateStartup();

// Start-up, the event loop, and the end of the run; returns the exit code.
int Main(int &argc, char **argv);

} // namespace Startup
