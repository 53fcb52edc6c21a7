#include "app/window_layout.h"

#include <algorithm>

#include "app/editor_state.h"
#include "app/screen_dpi.h"
#include "app/window_fonts.h"

namespace {
// At 96 DPI: a 10-pixel margin, a 27-pixel status line 12 pixels under the
// text and 5 above the bottom. Each piece is scaled alone, so rounding never
// makes them overlap. A status font the user made large gets a taller line,
// with room for the border and some air around the text.
constexpr int MARGIN = 10, STATUS_HEIGHT = 27, STATUS_GAP = 12, STATUS_BOTTOM = 5, STATUS_TEXT_AIR = 6;
}  // namespace

ChildLayout childLayout(int width, int height, int dpi, int statusTextHeight) {
  const int margin = scaleForDpi(MARGIN, dpi);
  const int statusHeight =
      std::max(scaleForDpi(STATUS_HEIGHT, dpi), statusTextHeight + scaleForDpi(STATUS_TEXT_AIR, dpi));
  const int statusTop = height - scaleForDpi(STATUS_BOTTOM, dpi) - statusHeight;
  ChildLayout layout;
  layout.edit = {margin, margin, width - margin, statusTop - scaleForDpi(STATUS_GAP, dpi)};
  layout.status = {margin, statusTop, width - margin, statusTop + statusHeight};
  return layout;
}

ChildLayout currentChildLayout() {
  RECT client;
  GetClientRect(editor.mainWindow, &client);
  return childLayout(client.right, client.bottom, editor.dpi, fontCellHeight(editor.statusFont));
}
