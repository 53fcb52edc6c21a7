/*
 * Hands a list of names to the editor's main window as a posted drop message, then pumps messages
 * so it is handled before returning.
 */
#include "support/shell_drop.h"

#include <windows.h>

#include <cstring>

#include "app/editor_state.h"
#include "support/drop_block.h"
#include "support/editor_fixture.h"

void dropOnMainWindow(const std::vector<std::wstring>& names) {
  const std::vector<char> block = dropBlock(names);
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE, block.size());
  if (!drop) return;
  std::memcpy(GlobalLock(drop), block.data(), block.size());
  GlobalUnlock(drop);
  // Freed here only when posting fails, as no handler will then receive the block.
  if (!PostMessageW(editor.mainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) GlobalFree(drop);
  pumpMessages();
}
