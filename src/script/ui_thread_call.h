// Running work on the UI thread, which owns every window and the editor state.
#pragma once
#include <optional>
#include <type_traits>

#include "app/ui_call.h"

// Runs the call on the UI thread: there at once; from another thread through
// the main window's UM_CALL, waiting until the UI thread has run it and
// lending it the script lock meanwhile, so the call may raise events (it
// must therefore not touch the Lua state). The user's keys and clicks waiting
// on the UI thread are handled before such a request.
void runOnUiThread(const UiCall& call);

// The same for a callable; gives back what it returns.
template <typename Work>
  requires std::is_invocable_v<Work&>
auto runOnUiThread(Work&& work) {
  using Result = std::invoke_result_t<Work&>;
  if constexpr (std::is_void_v<Result>) {
    using Callable = std::remove_reference_t<Work>;
    runOnUiThread(UiCall{[](void* context) { (*static_cast<Callable*>(context))(); },
                         const_cast<void*>(static_cast<const void*>(&work))});
  } else {
    std::optional<Result> result;
    auto keep = [&] { result.emplace(work()); };
    runOnUiThread(keep);
    return result ? std::move(*result) : Result{};
  }
}
