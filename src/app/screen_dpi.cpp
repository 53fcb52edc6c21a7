#include "app/screen_dpi.h"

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
