// Work that another thread asks the main thread to run (sent, so the caller waits).
#pragma once

struct UiCall {
  void (*procedure)(void* context);
  void* context;
};
