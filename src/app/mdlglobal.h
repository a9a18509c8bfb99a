#pragma once

namespace mdlGlobal
{

// The process entry: builds the application and the main window, runs the
// start-up sequence and the event loop. Returns the process's exit code.
int Main(int argc, char* argv[]);

} // namespace mdlGlobal
