/*
 * Copies the names out of a drop and releases it before anything opens, so the save question
 * raised by openDroppedFiles works on the copies alone.
 */
#include "app/file_drop.h"

#include "document/open_document.h"
#include "document/other_instances.h"

std::vector<std::wstring> takeDroppedFiles(HDROP drop) {
  std::vector<std::wstring> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    // The length query leaves out the terminator, so eight characters need a buffer of nine; the
    // resize then drops the spare unit.
    std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
    if (!name.empty()) names.push_back(std::move(name));
  }
  DragFinish(drop);
  return names;
}

void openDroppedFiles(const std::vector<std::wstring>& names) {
  if (names.empty()) return;
  const wchar_t* first = names.front().c_str();
  if (!handToOtherInstanceThatHas(first) && !openAfterSaveQuestion(first, 0)) return;
  for (size_t index = 1; index < names.size(); ++index) openDocument(names[index].c_str(), OPEN_NEW_INSTANCE);
}

void onDropFiles(HDROP drop) { openDroppedFiles(takeDroppedFiles(drop)); }
