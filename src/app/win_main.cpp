#include <windows.h>

#include "app/command_line.h"
#include "app/message_loop.h"
#include "app/startup.h"

// The command line is read whole in UTF-16: WinMain's own copy is in the
// ANSI code page, which loses every character outside it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  if (int failure = startEditor(instance, commandLineArguments(GetCommandLineW()), showCommand))
    return failure;
  int status = runMessageLoop();
  shutdownEditor();
  return status;
}
