/*
 * Keeps the addresses of calls in flight in one list under a mutex: the sender's constructor adds
 * one, and the receiver's take or the sender's destructor removes it, whichever comes first.
 */
#include "script/sent_ui_calls.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex sentLock;
std::vector<const UiCall*> sentCalls;

}  // namespace

SentUiCall::SentUiCall(const UiCall& call) : call_(&call) {
  std::lock_guard<std::mutex> hold(sentLock);
  sentCalls.push_back(call_);
}

SentUiCall::~SentUiCall() {
  std::lock_guard<std::mutex> hold(sentLock);
  auto found = std::find(sentCalls.begin(), sentCalls.end(), call_);
  if (found != sentCalls.end()) sentCalls.erase(found);
}

const UiCall* takeSentUiCall(LPARAM lParam) {
  std::lock_guard<std::mutex> hold(sentLock);
  // Matched by address alone: lParam is not dereferenced here.
  auto found = std::find(sentCalls.begin(), sentCalls.end(), reinterpret_cast<const UiCall*>(lParam));
  if (found == sentCalls.end()) return nullptr;
  const UiCall* call = *found;
  sentCalls.erase(found);
  return call;
}
