#include <windows.h>

#include "app/message_loop.h"
#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  if (int failure = startEditor(instance, commandLine, showCommand)) return failure;
  int status = runMessageLoop();
  shutdownEditor();
  return status;
}
