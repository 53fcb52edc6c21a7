/*
 * Computes window rectangles and moves windows to them. The first two public functions are pure
 * arithmetic on rectangles; the others gather the work area, the window's rectangle and the
 * selected rows, and pass them in. All these rectangles must be in screen coordinates, which is
 * why the rows are mapped before they are returned.
 */
#include "editing/window_placement.h"

#include <algorithm>

#include "editing/edit_control.h"

namespace {

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

RECT movedTo(const RECT& r, int left, int top) { return {left, top, left + width(r), top + height(r)}; }

bool overlaps(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != 0;
}

void moveWindowTo(HWND window, const RECT& r) {
  SetWindowPos(window, nullptr, r.left, r.top, width(r), height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

RECT fitRectToArea(RECT window, const RECT& area) {
  const int w = std::min(width(window), width(area));
  const int h = std::min(height(window), height(area));
  // The size is cut first, so the upper bound cannot fall below the lower one, which std::clamp
  // requires. A window 300 wide at 1800 in an area from 0 to 1920 moves to 1620.
  const int left = std::clamp<int>(window.left, area.left, area.right - w);
  const int top = std::clamp<int>(window.top, area.top, area.bottom - h);
  return {left, top, left + w, top + h};
}

RECT placeClearOf(RECT window, const RECT& avoid, const RECT& area) {
  const RECT fitted = fitRectToArea(window, area);
  if (IsRectEmpty(&avoid) || !overlaps(fitted, avoid)) return fitted;
  // In an area from 0 to 1000 with rows 400 to 450 to avoid, there is room for 550 below and 400
  // above. A height of 500 goes to top 450; a height of 580 fits neither side and goes to top 420,
  // against the lower edge.
  const int roomBelow = area.bottom - avoid.bottom, roomAbove = avoid.top - area.top;
  if (roomBelow >= height(fitted)) return movedTo(fitted, fitted.left, avoid.bottom);
  if (roomAbove >= height(fitted)) return movedTo(fitted, fitted.left, avoid.top - height(fitted));
  const int top = roomBelow >= roomAbove ? area.bottom - height(fitted) : area.top;
  return movedTo(fitted, fitted.left, top);
}

RECT workAreaOf(HWND window) {
  MONITORINFO monitor = {};
  // GetMonitorInfoW needs the size set before the call. If it fails, the work area of the primary
  // monitor serves instead.
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
  RECT area = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void fitToWorkArea(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const RECT fitted = fitRectToArea(r, workAreaOf(window));
  if (!EqualRect(&fitted, &r)) moveWindowTo(window, fitted);
}

RECT selectionRowsOnScreen(HWND control) {
  const Selection selection = selectionOf(control);
  const int first = static_cast<int>(SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int rowHeight = std::max<int>(1, fontMetricsOf(control).tmHeight);
  RECT format = {}, client = {};
  SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  GetClientRect(control, &client);
  // Rows count from the first visible one, so those scrolled off above get negative offsets. With
  // first 10, rows 12 to 13, height 16 and format.top 2, the span is 34 to 66. The + 1 gives a
  // bare caret one full row.
  RECT rows = {client.left, format.top + (rowOf(control, selection.start) - first) * rowHeight, client.right,
               format.top + (rowOf(control, selection.end) - first + 1) * rowHeight};
  RECT shown = {};
  // Returns before the mapping, so that an empty result stays all zero and placeClearOf merely
  // fits the window.
  if (!IntersectRect(&shown, &rows, &client)) return {};
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&shown), 2);
  return shown;
}

void keepClearOfSelection(HWND dialog, HWND control) {
  RECT r;
  GetWindowRect(dialog, &r);
  const RECT placed = placeClearOf(r, selectionRowsOnScreen(control), workAreaOf(dialog));
  if (!EqualRect(&placed, &r)) moveWindowTo(dialog, placed);
}
