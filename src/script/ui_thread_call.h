// Running work on the UI thread, which owns every window and the editor state.
#pragma once
#include <optional>
#include <type_traits>

#include "app/ui_call.h"

// Sends the main window UM_CALL with the call: on the UI thread it runs at
// once; another thread waits until the UI thread has run it, lending it the
// script lock meanwhile, so the call may raise events. The call therefore
// must not touch the Lua state.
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
