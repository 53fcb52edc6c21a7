#include "app/dropped_files.h"

#include <string>
#include <vector>

#include "app/editor_state.h"
#include "app/other_instances.h"
#include "document/open_document.h"
#include "resources/messages.h"

namespace {

// A drop that would start more new windows than this asks first: dropping a
// whole selection by mistake should not flood the screen.
constexpr size_t NEW_WINDOWS_UNASKED = 3;

bool mayOpenAll(size_t count) {
  if (count <= NEW_WINDOWS_UNASKED + 1) return true;
  const std::wstring question = openAllDroppedQuestion(count);
  return MessageBoxW(editor.mainWindow, question.c_str(), CAPTION_QUESTION,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool isFolder(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The full names a drop carries, in its order; the drop is released.
std::vector<std::wstring> takeDroppedFiles(HDROP drop) {
  std::vector<std::wstring> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
    if (!name.empty()) names.push_back(std::move(name));
  }
  DragFinish(drop);
  return names;
}

void openDroppedFiles(const std::vector<std::wstring>& names) {
  if (names.empty() || !mayOpenAll(names.size())) return;
  const wchar_t* first = names.front().c_str();
  if (!handToOtherInstanceThatHas(first) && !openAfterSaveQuestion(first, 0)) return;
  for (size_t index = 1; index < names.size(); ++index) startNewInstance(names[index].c_str());
}

}  // namespace

// Folders are no documents: they are left out, and a drop of folders alone
// is answered with why nothing opens.
void onDropFiles(HDROP drop) {
  std::vector<std::wstring> names = takeDroppedFiles(drop);
  const std::wstring first = names.empty() ? std::wstring() : names.front();
  std::erase_if(names, isFolder);
  if (names.empty() && !first.empty()) {
    const std::wstring message = droppedFolderError(first);
    MessageBoxW(editor.mainWindow, message.c_str(), CAPTION_ERROR, MB_ICONERROR);
    return;
  }
  openDroppedFiles(names);
}
