#include "app/startup.h"

#include <shellapi.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/crash_report.h"
#include "app/editor_state.h"
#include "app/fatal_error.h"
#include "app/format_menu.h"
#include "app/main_window.h"
#include "app/other_instances.h"
#include "app/recovery_offer.h"
#include "app/screen_dpi.h"
#include "app/status_line.h"
#include "app/window_fonts.h"
#include "app/window_layout.h"
#include "document/unreachable_windows.h"
#include "document/document_events.h"
#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "document/program_folder.h"
#include "editing/document_control.h"
#include "document/recovery_copies.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/window_placement.h"
#include "resources/menu_popups.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "script/editor_events.h"
#include "script/script_host.h"
#include "script/script_watcher.h"
#include "script_objects/accelerator_edits.h"
#include "script_objects/custom_command_table.h"
#include "script_objects/script_bindings.h"
#include "settings/configuration.h"
#include "settings/recent_files.h"

namespace {

bool registerMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = mainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour brush is its index plus one: the strip around the
  // controls takes the scroll bar colour.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
  windowClass.lpszMenuName = L"menu";
  windowClass.lpszClassName = MAIN_WINDOW_CLASS;
  return RegisterClassExW(&windowClass) != 0;
}

// The system's status font, not the stock font a STATIC starts with: that one
// is made for the system's DPI once and would not follow the window to a
// screen of another scale. The line itself is as tall as its font needs.
void createStatusLine() {
  editor.statusFont = createStatusFont(editor.dpi);
  const RECT place = currentChildLayout().status;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_NOPREFIX | SS_CENTERIMAGE;
  editor.statusLine = CreateWindowExW(0, L"STATIC", L"Li 1, col 1", style, place.left, place.top,
                                      place.right - place.left, place.bottom - place.top, editor.mainWindow,
                                      reinterpret_cast<HMENU>(IDC_STATUS_LINE), editor.instance, nullptr);
  editor.statusPreviousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      editor.statusLine, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusLineProc)));
  SendMessageW(editor.statusLine, WM_SETFONT, reinterpret_cast<WPARAM>(editor.statusFont), FALSE);
}

// The Encoding popup's rows are the encoding table's; the resource holds only
// a placeholder with the first encoding command.
void fillEncodingMenu() {
  HMENU popup = popupHolding(formatMenu(), CMD_ENCODING_FIRST);
  DeleteMenu(popup, CMD_ENCODING_FIRST, MF_BYCOMMAND);
  for (const EncodingRow& row : encodingTable) AppendMenuW(popup, MF_STRING, row.menuId, row.menuText);
}

void checkFormatOptions() {
  constexpr struct {
    UINT command;
    int flag;
  } items[] = {{CMD_AUTO_LINE_WRAP, OPTION_AUTO_LINE_WRAP},
               {CMD_AUTO_RELOAD, OPTION_AUTO_RELOAD},
               {CMD_SMART_HOME, OPTION_SMART_HOME},
               {CMD_FOLLOW_INDENT, OPTION_FOLLOW_INDENTATION},
               {CMD_SHOW_STATUS_BAR, OPTION_SHOW_STATUS_BAR}};
  HMENU format = formatMenu();
  for (const auto& item : items)
    CheckMenuItem(format, item.command, MF_BYCOMMAND | (documentState.option(item.flag) ? MF_CHECKED : MF_UNCHECKED));
}

// The command line's file, made full now, so the name keeps naming this file
// whatever the current folder later becomes.
std::optional<std::wstring> commandLinePath(const wchar_t* commandLine) {
  const std::wstring name = commandLineFileName(commandLine);
  if (name.empty()) return std::nullopt;
  return fullPath(name.c_str());
}

// A new file takes its name now and is created by the first save; a file
// that exists but could not be opened must not, or that save would
// overwrite it with the empty document.
void openCommandLineFile(const std::wstring& path) {
  const bool opened = openDocument(path.c_str(), OPEN_QUIET);
  if (opened || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) setDocumentPath(path.c_str());
}

// Another window that has the file takes it, before anything is asked here;
// then texts never saved are offered back, and the file opens unless its own
// copy was restored instead.
void openFirstDocument(const wchar_t* commandLine, int showCommand) {
  const std::optional<std::wstring> path = commandLinePath(commandLine);
  if (path) leaveToInstanceThatHas(path->c_str());
  if (const std::optional<std::wstring> copy = commandLineSwitch(commandLine, RESTORE_SWITCH)) {
    restoreNamedCopy(*copy);
    return;
  }
  if (offerRecoveryCopies(path, showCommand)) return;
  if (path) openCommandLineFile(*path);
}

// What the window follows: the title and recent files the document's path,
// the status line the keys and the caret. The script host adds its own
// handlers as it starts.
void installWindowEvents() {
  documentEvents.pathChanged = showDocumentPath;
  documentEvents.formatChanged = showFormatSettings;
  editingEvents.stateChanged = updateStatusLine;
  editingEvents.textChanged = recoveryTextChanged;
  watcherEvents.emergencyExit = emergencyExitFromWatcher;
  editingEvents.keyPressed = statusKeyPressed;
  editingEvents.keyReleased = statusKeyReleased;
}

}  // namespace

int startEditor(HINSTANCE instance, const wchar_t* commandLine, int showCommand) {
  const ULONGLONG startTime = GetTickCount64();
  installFatalErrorHandlers();
  prepareCrashReports();
  dropUnreachableCommands();
  installWindowEvents();
  initCommandTable();
  editor.instance = instance;
  if (!registerMainWindowClass(instance)) {
    MessageBoxW(nullptr, NO_WINDOW_CLASS, CAPTION_FATAL_ERROR, MB_ICONERROR);
    return 1;
  }
  editor.mainWindow = CreateWindowExW(WS_EX_CONTROLPARENT, MAIN_WINDOW_CLASS, L"",
                                      WS_VISIBLE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  fitToWorkArea(editor.mainWindow);
  editor.dpi = windowDpi(editor.mainWindow);
  DragAcceptFiles(editor.mainWindow, TRUE);
  createStatusLine();

  documentState.configPath = pathBesideProgram(L"welo.ini");
  readConfiguration(documentState.configPath.c_str());
  startRecoveryCopies();
  editor.editorFont = createEditorFont(documentState.fontFace, documentState.fontSize, editor.dpi);
  editControl = createEditControl(editControlSetup());
  editor.acceleratorTable = LoadAcceleratorsW(instance, L"accel");
  liveAcceleratorTable = &editor.acceleratorTable;
  fillEncodingMenu();
  checkFormatOptions();
  SetFocus(editControl);
  setEncoding(documentState.currentEncoding);
  setLineEnding(documentState.currentLineEnding);
  setIndentation(documentState.tabSpaces);
  setDocumentPath(nullptr);
  updateRecentFiles(nullptr);
  startScriptHost(scriptBindings);
  openFirstDocument(commandLine, showCommand);

  std::printf("Init time = %d ms\r\n", static_cast<int>(GetTickCount64() - startTime));
  std::fflush(stdout);
  ShowWindow(editor.mainWindow, showCommand);
  if (!documentState.option(OPTION_SHOW_STATUS_BAR)) ShowWindow(editor.statusLine, SW_HIDE);
  return 0;
}

void shutdownEditor() {
  endRecoveryCopies();
  saveConfigurationAtExit(documentState.configPath.c_str());
  deleteWindowFonts();
}
