#include "document/recovery_copies.h"

#include <windows.h>

#include <algorithm>

#include "document/document_events.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/recovery_writer.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/locked_document_text.h"
#include "editing/text_changes.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "resources/messages.h"

namespace {

constexpr UINT TICK_MS = 200;
// Edits follow a whole copy until they would take longer to read back than
// the text itself (at least this much, so a small document is not copied
// whole again and again).
constexpr size_t MIN_EDIT_BYTES = 1u << 20;
constexpr size_t EDIT_OVERHEAD_BYTES = 64;
constexpr DWORD EXIT_WRITE_WAIT_MS = 3000;
constexpr DWORD READ_BACK_WAIT_MS = 300;

struct Session {
  bool started = false;
  bool ownsFile = false;  // the writer keeps a copy file for this document
  bool baseSent = false;  // and has its whole text, so edits may follow
  size_t baseBytes = 0;
  size_t editBytes = 0;
  bool pending = false;  // changes not handed over yet
  ULONGLONG firstPending = 0;
  ULONGLONG lastChange = 0;
  UINT_PTR timer = 0;
  bool ticking = false;
};

Session session;

bool enabled() { return session.started && documentState.autoRecovery != 0; }

CopyDetails currentDetails() {
  CopyDetails details;
  details.time = unixTimeNow();
  details.encoding = documentState.currentEncoding;
  details.lineEnding = documentState.currentLineEnding;
  const Selection selection = selectionOf(editControl);
  details.selectionStart = selection.start;
  details.selectionEnd = selection.end;
  details.fileSize = documentState.loadedFileSize;
  details.fileWriteTime = documentState.loadedFileWriteTime;
  details.path = documentState.currentPath;
  return details;
}

void dropCopy() {
  takeTextChanges(GetWindowTextLengthW(editControl));
  session.pending = false;
  if (session.ownsFile) discardCopy();
  session.ownsFile = session.baseSent = false;
}

void tellFailureOnce() {
  if (std::optional<CopyFailure> failure = takeCopyFailure()) {
    const std::wstring message = recoveryCopiesFailed(failure->folder, failure->reason);
    MessageBoxW(editorWindow(), message.c_str(), CAPTION_WARNING, MB_ICONWARNING);
  }
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD);

void keepTicking() {
  if (!session.timer) session.timer = SetTimer(nullptr, 0, TICK_MS, onTick);
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
  if (session.ticking) return;  // the failure box runs this timer too
  session.ticking = true;
  const ULONGLONG now = GetTickCount64();
  if (session.pending &&
      (now - session.lastChange >= PAUSE_BEFORE_COPY_MS || now - session.firstPending >= MAX_COPY_DELAY_MS))
    copyDocumentNow();
  tellFailureOnce();
  // While a copy is kept, a failure to write it is told at the next tick.
  if (!session.pending && !session.ownsFile && session.timer) {
    KillTimer(nullptr, session.timer);
    session.timer = 0;
  }
  session.ticking = false;
}

void notePending() {
  if (!enabled()) return;
  const ULONGLONG now = GetTickCount64();
  if (!session.pending) session.firstPending = now;
  session.pending = true;
  session.lastChange = now;
  keepTicking();
  // Timer messages come only once no input waits: typing that keeps the UI
  // thread busy would hold them back for good.
  if (now - session.firstPending >= MAX_COPY_DELAY_MS) copyDocumentNow();
}

}  // namespace

void startRecoveryCopies() {
  if (session.started) return;
  session.started = true;
  startRecoveryWriter(recoveryFolders(), thisProcess());
}

void recoveryTextChanged() { notePending(); }

void recoveryDetailsChanged() {
  if (session.baseSent) notePending();
}

void noteWrittenFile(const wchar_t* path) {
  const std::optional<FileStamp> stamp = path ? fileStamp(path) : std::nullopt;
  documentState.loadedFileSize = stamp ? stamp->size : 0;
  documentState.loadedFileWriteTime = stamp ? stamp->writeTime : 0;
  recoveryDetailsChanged();
}

void noteLoadedFile(const wchar_t* path) {
  noteWrittenFile(path);
  markTextSaved();
  dropCopy();
}

void endRecoveryCopies() {
  if (!session.started) return;
  if (session.timer) KillTimer(nullptr, session.timer);
  session.timer = 0;
  dropCopy();
  waitForCopyWrites(EXIT_WRITE_WAIT_MS);
}

void copyDocumentNow() {
  session.pending = false;
  if (!enabled()) return;
  if (!isModified(editControl) || textIsAsSaved()) {
    dropCopy();
    return;
  }
  const bool lost = copyNeedsBase();
  const CopyDetails details = currentDetails();
  LockedDocumentText document(editControl);
  const std::wstring_view text = document.text();
  const TextChanges changes = takeTextChanges(static_cast<int>(text.size()));
  if (!session.baseSent || changes.whole || lost || session.editBytes > std::max(MIN_EDIT_BYTES, session.baseBytes)) {
    writeCopyBase(details, std::wstring(text));
    session.ownsFile = session.baseSent = true;
    session.baseBytes = text.size() * sizeof(wchar_t);
    session.editBytes = 0;
    keepTicking();
    return;
  }
  std::wstring inserted(text.substr(changes.start, changes.inserted));
  session.editBytes += inserted.size() * sizeof(wchar_t) + EDIT_OVERHEAD_BYTES;
  writeCopyEdit(details, changes.start, changes.removed, std::move(inserted));
}

bool fileChangedSinceCopy(const RecoveryCopy& copy) {
  if (!copy.details.path) return false;
  const std::optional<FileStamp> stamp = fileStamp(copy.details.path->c_str());
  // A file gone since is written anew by the next save: nothing of it is lost.
  if (!stamp) return false;
  return stamp->size != copy.details.fileSize || stamp->writeTime != copy.details.fileWriteTime;
}

bool restoreRecoveryCopy(const FoundCopy& found) {
  const RecoveryCopy& copy = found.copy;
  const CopyDetails& details = copy.details;
  resetUndoHistory();
  replaceWholeText(editControl, copy.text);
  showRange(editControl, details.selectionStart, details.selectionEnd);
  setModified(editControl, true);
  setEncoding(details.encoding);
  setLineEnding(details.lineEnding);
  documentState.currentPath = details.path;
  documentState.loadedFileSize = details.fileSize;
  documentState.loadedFileWriteTime = details.fileWriteTime;
  documentState.lastLoadTime = unixTimeNow();
  documentEvents.pathChanged(details.path ? details.path->c_str() : nullptr);
  editingEvents.stateChanged();
  // The copy's file is this document's copy now; the next whole text,
  // written at once, names this process its owner.
  dropCopy();
  adoptCopy(found.file);
  session.ownsFile = true;
  copyDocumentNow();
  return fileChangedSinceCopy(copy);
}

std::optional<std::wstring> latestRecoveryText() {
  waitForCopyWrites(READ_BACK_WAIT_MS);
  std::optional<RecoveryCopy> copy = writtenCopy();
  if (!copy) return std::nullopt;
  return std::move(copy->text);
}
