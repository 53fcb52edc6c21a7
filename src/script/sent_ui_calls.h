// A call that another thread asks the main thread to run (sent, so the
// caller waits), and the record of the calls this process is sending.
#pragma once
#include <windows.h>

#include "resources/private_messages.h"


struct UiCall {
  void (*procedure)(void* context);
  void* context;
};

// Keeps a call known for as long as a thread of this process is sending it.
// The message that carries a call can come from any process, so the main
// window runs only calls known here.
class SentUiCall {
 public:
  explicit SentUiCall(const UiCall& call);
  ~SentUiCall();
  SentUiCall(const SentUiCall&) = delete;
  SentUiCall& operator=(const SentUiCall&) = delete;

 private:
  const UiCall* call_;
};

// The call that lParam names, when this process is sending it and it has not
// run yet; it is then forgotten, so it runs once. nullptr for anything else.
const UiCall* takeSentUiCall(LPARAM lParam);
