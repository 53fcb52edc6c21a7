#include "app/screen_dpi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The per-monitor functions arrived after Windows 7, so they are looked up
// when the program runs instead of being imported.
template <typename Function>
Function systemFunction(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

HMODULE user32() { return GetModuleHandleW(L"user32.dll"); }

int systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : BASE_DPI;
}

// Windows 8.1 tells the DPI per monitor only, through a library of its own.
int monitorDpi(HWND window) {
  static const auto getDpiForMonitor = systemFunction<GetDpiForMonitorFunction>(
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
  UINT x = 0, y = 0;
  constexpr int MDT_EFFECTIVE_DPI = 0;
  if (!getDpiForMonitor ||
      FAILED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y)))
    return 0;
  return static_cast<int>(y);
}

}  // namespace

int scaleForDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, BASE_DPI); }

namespace {

bool readable(const void* address, size_t size) {
  MEMORY_BASIC_INFORMATION region = {};
  if (!address || VirtualQuery(address, &region, sizeof region) != sizeof region) return false;
  constexpr DWORD READABLE = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  if (region.State != MEM_COMMIT || !(region.Protect & READABLE) || (region.Protect & PAGE_GUARD)) return false;
  const auto start = reinterpret_cast<uintptr_t>(address);
  const auto end = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
  return start + size > start && start + size <= end;
}

// Borders scale with the DPI only roughly, so the size may differ a little.
bool aboutTheSize(LONG actual, LONG expected) { return std::abs(actual - expected) <= std::max(8L, expected / 10); }

}  // namespace

RECT scaledPlace(const RECT& place, int oldDpi, int newDpi) {
  return {place.left, place.top, place.left + MulDiv(place.right - place.left, newDpi, oldDpi),
          place.top + MulDiv(place.bottom - place.top, newDpi, oldDpi)};
}

std::optional<RECT> suggestedPlace(LPARAM lParam, const RECT& current, int oldDpi, int newDpi) {
  const void* address = reinterpret_cast<const void*>(lParam);
  if (!readable(address, sizeof(RECT))) return std::nullopt;
  RECT place;
  std::memcpy(&place, address, sizeof place);
  const RECT scaled = scaledPlace(current, oldDpi, newDpi);
  if (!aboutTheSize(place.right - place.left, scaled.right - scaled.left) ||
      !aboutTheSize(place.bottom - place.top, scaled.bottom - scaled.top))
    return std::nullopt;
  if (!MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) return std::nullopt;
  return place;
}

int windowDpi(HWND window) {
  static const auto getDpiForWindow = systemFunction<GetDpiForWindowFunction>(user32(), "GetDpiForWindow");
  int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : monitorDpi(window);
  return dpi > 0 ? dpi : systemDpi();
}

LOGFONTW statusFontForDpi(int dpi) {
  static const auto forDpi =
      systemFunction<SystemParametersInfoForDpiFunction>(user32(), "SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) return metrics.lfStatusFont;
  // Older systems give the font for the system's DPI.
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, systemDpi());
  return metrics.lfStatusFont;
}
