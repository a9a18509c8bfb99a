#pragma once

namespace app
{

// The process entry: builds the application and the main window, runs the
// start-up sequence and the event loop. Returns the process's exit code.
int Main(int argc, char* argv[]);

// Names the application (name, version, organisation) for its settings and
// messages. It sets no display name, so window titles are exactly as given.
void NameApplication();

} // namespace app
