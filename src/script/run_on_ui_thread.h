// Running work on the UI thread, which owns every window and the editor state.
#pragma once
#include <exception>
#include <optional>
#include <type_traits>

#include "script/sent_ui_calls.h"

// Runs the call on the UI thread: there at once; from another thread through
// the main window's UM_CALL, waiting until the UI thread has run it and
// lending it the script lock meanwhile, so the call may raise events (it
// must therefore not touch the Lua state). The user's keys and clicks waiting
// on the UI thread are handled before such a request.
void runOnUiThread(const UiCall& call);

// The same for a callable; gives back what it returns. An exception it
// throws (memory running out) reaches the caller, on the caller's thread,
// rather than the window procedure that ran it.
template <typename Work>
  requires std::is_invocable_v<Work&>
auto runOnUiThread(Work&& work) {
  using Result = std::invoke_result_t<Work&>;
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
  std::exception_ptr failure;
  auto run = [&] {
    try {
      if constexpr (std::is_void_v<Result>)
        work();
      else
        result.emplace(work());
    } catch (...) {
      failure = std::current_exception();
    }
  };
  runOnUiThread(UiCall{[](void* context) { (*static_cast<decltype(run)*>(context))(); }, &run});
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<Result>) return result ? std::move(*result) : Result{};
}
