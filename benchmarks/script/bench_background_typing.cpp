// The user's wait on keys while background scripts edit the document: from
// the key press (real input through the system) until a typed character is in
// the edit control, and until the onUpDown handler that releasing Down raises
// has run, with no script running and with four background runs editing the
// document in a loop. 100 presses each; the median and the worst, and their
// ratios to the same presses with no run. First, what the hook that lets
// scripts be interrupted costs a script that only computes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../key_presses.h"
#include "app/editor_state.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "document/recovery_files.h"
#include "document/file_access.h"
#include "editing/edit_control.h"
#include "lauxlib.h"
#include "lua.h"
#include "script/script_activity.h"
#include "script/script_host.h"
#include "script/script_lock.h"

namespace {

constexpr int PRESSES = 100;
constexpr DWORD GAP_MS = 30;

constexpr char UP_DOWN_HANDLER[] = "window.onUpDown = function(up) lastUp = up end\n";

// Four runs, each replacing the document's first character for ever (they
// take the lock in turn, so one edits at a time).
constexpr char EDITING_RUNS[] =
    "for run = 1, 4 do\n"
    "  executeInBackground(function()\n"
    "    local edit = window.edit\n"
    "    while true do edit:replace(tostring(run), 1, 2) end\n"
    "  end)\n"
    "end\n";

// A key to press, and the message whose handling completes its effect.
struct Probe {
  const char* name;
  WORD key;
  UINT message;
};

const Probe PROBES[] = {
    {"key press to character", 'A', WM_CHAR},
    {"Down to its onUpDown handler", VK_DOWN, WM_KEYUP},
};

// Set by the UI thread once the probe's message has been handled.
HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
LARGE_INTEGER arrival;
bool finished = false;

// The presses, from a thread of their own while the UI thread runs the loop.
std::vector<double> pressAll(WORD key) {
  std::vector<double> waits;
  for (int i = 0; i < PRESSES; ++i) {
    const LARGE_INTEGER pressed = now();
    pressKey(key);
    if (WaitForSingleObject(arrived, 60000) != WAIT_OBJECT_0) break;
    waits.push_back(msBetween(pressed, arrival));
    Sleep(GAP_MS);
  }
  finished = true;
  PostMessageW(editor.mainWindow, WM_NULL, 0, 0);
  return waits;
}

// The program's own message routing, noting when the probe's message is done.
std::vector<double> measure(const Probe& probe) {
  SetForegroundWindow(editor.mainWindow);
  SetFocus(editControl);
  std::vector<double> waits;
  finished = false;
  std::thread presser([&waits, &probe] { waits = pressAll(probe.key); });
  MSG message;
  while (!finished && GetMessageW(&message, nullptr, 0, 0) > 0) {
    const bool done = message.message == probe.message && message.hwnd == editControl &&
                      (probe.message == WM_CHAR || message.wParam == probe.key);
    processMessage(message);
    if (done) {
      arrival = now();
      SetEvent(arrived);
    }
  }
  presser.join();
  return waits;
}

struct Figures {
  double median, worst;
};

Figures figuresOf(std::vector<double> waits) {
  std::sort(waits.begin(), waits.end());
  return {waits[waits.size() / 2], waits.back()};
}

std::wstring scriptFile(const char* text) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring path = std::wstring(folder) + L"welo-bench-runs.lua";
  writeWholeFile(path.c_str(), text, std::strlen(text));
  return path;
}

constexpr char COMPUTING[] = "local n = 0 for i = 1, 5e6 do n = n + i % 7 end";

// The fastest of five runs of the computing loop, in milliseconds.
double computingMs() {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    ScriptLockHold hold;
    const LARGE_INTEGER start = now();
    luaL_dostring(scriptHost.state, COMPUTING);
    best = std::min(best, msBetween(start, now()));
    lua_settop(scriptHost.state, 0);
  }
  return best;
}

void printHookCost() {
  const double hooked = computingMs();
  lua_sethook(scriptHost.state, nullptr, 0, 0);
  const double bare = computingMs();
  installScriptHook(scriptHost.state);
  std::printf("%-30s %10s %10s %8s\n", "5 M steps of a computing loop", "hook_ms", "none_ms", "ratio");
  std::printf("  hook every %-18d %10.1f %10.1f %8.3f\n", SCRIPT_HOOK_INTERVAL, hooked, bare, hooked / bare);
}

void printFigures(const Probe& probe, const std::vector<double>& idle, const std::vector<double>& busy) {
  const Figures base = figuresOf(idle), loaded = figuresOf(busy);
  std::printf("%-30s %10s %10s\n", probe.name, "median_ms", "worst_ms");
  std::printf("%-30s %10.2f %10.2f\n", "  no script", base.median, base.worst);
  std::printf("%-30s %10.2f %10.2f\n", "  four background runs", loaded.median, loaded.worst);
  std::printf("%-30s %10.2f %10.2f\n", "  ratio", loaded.median / base.median, loaded.worst / base.worst);
}

}  // namespace

int main() {
  // A run ended early leaves a recovery copy, which start-up would ask about.
  discardCopies(orphanedCopies());
  startEditor(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL);
  SetWindowTextW(editControl, L"0123456789\r\n");
  SendMessageW(editControl, EM_SETSEL, 12, 12);
  printHookCost();
  runStartupScript(scriptFile(UP_DOWN_HANDLER).c_str());
  std::vector<std::vector<double>> idle, busy;
  for (const Probe& probe : PROBES) idle.push_back(measure(probe));
  runStartupScript(scriptFile(EDITING_RUNS).c_str());
  for (const Probe& probe : PROBES) busy.push_back(measure(probe));
  for (size_t i = 0; i < std::size(PROBES); ++i) {
    if (idle[i].size() != PRESSES || busy[i].size() != PRESSES) {
      std::printf("%s: only %zu and %zu of %d presses were answered within a minute\n", PROBES[i].name,
                  idle[i].size(), busy[i].size(), PRESSES);
      continue;
    }
    printFigures(PROBES[i], idle[i], busy[i]);
  }
  std::fflush(stdout);
  ExitProcess(0);  // the runs edit for ever
}
