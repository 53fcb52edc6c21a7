/*
 * Creates dialogs from the program's templates without running them and checks what the dialog
 * manager built. The first test walks a table of expected sizes, control classes, styles, texts
 * and places, and compares each entry with the live windows in pixels. The second fills and opens
 * the combo boxes it finds and measures their lists. Both need the editor started first, since the
 * dialogs take its instance and have its main window as owner.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/editor_state.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

// Returning TRUE for WM_INITDIALOG lets the system set the default focus, and FALSE for the rest
// leaves messages to default handling. No button ends the dialog, so the tests destroy it
// themselves.
INT_PTR CALLBACK inertDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

struct ControlSpec {
  int id;
  const wchar_t* className;
  RECT units;  // left, top, width, height in dialog units
  DWORD style;  // bits that must be set
  const wchar_t* text;
  // Needed where a kind is a number and not a flag. BS_PUSHBUTTON is 0, so a test for set bits
  // would pass for any button. CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST 3, so only comparing under
  // mask 3 tells them apart.
  DWORD kindMask = 0;  // the bits of the control's kind, which must match exactly
};

struct DialogSpec {
  const wchar_t* name;
  int width, height;
  std::vector<ControlSpec> controls;
};

const DWORD EDIT_STYLE = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN |
                         WS_BORDER | WS_TABSTOP;

// The name selects the template to load and also the extra checks in the test below, so renaming
// an entry touches both.
const DialogSpec DIALOGS[] = {
    {L"OUTPUT", 400, 140,
     {{IDC_SCRIPT_LABEL, L"Static", {10, 10, 375, 15}, SS_LEFT | WS_GROUP, L""},
      {IDC_SCRIPT_FIELD, L"Edit", {10, 30, 375, 85}, EDIT_STYLE, L""},
      {IDCANCEL, L"Button", {170, 120, 60, 15}, BS_DEFPUSHBUTTON | WS_BORDER | WS_TABSTOP, L"&Close", BS_TYPEMASK}}},
    {L"SCRIPTERROR", 400, 140,
     {{IDC_SCRIPT_LABEL, L"Static", {10, 10, 375, 15}, SS_LEFT | WS_GROUP, L""},
      {IDC_SCRIPT_FIELD, L"Edit", {10, 30, 375, 85}, (EDIT_STYLE & ~ES_AUTOHSCROLL) | WS_VSCROLL, L""},
      {IDCANCEL, L"Button", {170, 120, 60, 15}, BS_DEFPUSHBUTTON | WS_BORDER | WS_TABSTOP, L"&Close", BS_TYPEMASK}}},
    {L"CHOICE", 400, 140,
     {{IDC_SCRIPT_LABEL, L"Static", {10, 10, 375, 15}, SS_LEFT | WS_GROUP, L""},
      {IDC_SCRIPT_FIELD, L"ListBox", {10, 30, 375, 85}, LBS_NOTIFY | WS_BORDER | WS_TABSTOP, L""},
      {IDOK, L"Button", {250, 120, 60, 15}, BS_DEFPUSHBUTTON | WS_TABSTOP, L"&OK", BS_TYPEMASK},
      {IDCANCEL, L"Button", {325, 120, 60, 15}, BS_PUSHBUTTON | WS_TABSTOP, L"Ca&ncel", BS_TYPEMASK}}},
    {L"PROMPT", 400, 70,
     {{IDC_SCRIPT_LABEL, L"Static", {10, 10, 375, 15}, SS_LEFT, L""},
      {IDC_SCRIPT_FIELD, L"ComboBox", {10, 30, 375, 15}, CBS_DROPDOWN | CBS_AUTOHSCROLL, L"", 3},
      {IDOK, L"Button", {250, 50, 60, 15}, BS_DEFPUSHBUTTON, L"&OK", BS_TYPEMASK},
      {IDCANCEL, L"Button", {325, 50, 60, 15}, BS_PUSHBUTTON, L"Ca&ncel", BS_TYPEMASK}}},
};

// The dialog manager converts place and size each on their own.
RECT pixels(HWND dialog, RECT units) {
  // Width and height travel in right and bottom, and become edges only after conversion, because
  // rounding differs. With a base height of 13 pixels, top 10 and height 15 give 16 + 24 = 40,
  // while converting the edge 25 directly gives 41.
  RECT rect = units;
  MapDialogRect(dialog, &rect);
  return {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

RECT placeIn(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // The two points are the rectangle's corners, moved from screen to dialog client coordinates,
  // which pixels() also uses.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(ScriptDialogTemplates, HoldTheirControlsAsTabled) {
  ensureEditorStarted();
  for (const DialogSpec& spec : DIALOGS) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(spec.name)));
    HWND dialog = CreateDialogParamW(editor.instance, spec.name, editor.mainWindow, inertDialogProc, 0);
    ASSERT_TRUE(dialog);
    const DWORD style = GetWindowLongW(dialog, GWL_STYLE);
    // WS_CAPTION is itself two bits, so the whole mask is compared; a nonzero test would accept a
    // mere border.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_FALSE(style & WS_VISIBLE) << "not visible when created";
    EXPECT_EQ(windowText(dialog), L"") << "no caption of its own";
    RECT client;
    GetClientRect(dialog, &client);
    const RECT size = pixels(dialog, {0, 0, spec.width, spec.height});
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    int controls = 0;
    // Counting direct children exposes a control missing from the table, which the lookups by id
    // below would never notice.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++controls;
    EXPECT_EQ(controls, static_cast<int>(spec.controls.size()));
    for (const ControlSpec& c : spec.controls) {
      SCOPED_TRACE(c.id);
      HWND control = GetDlgItem(dialog, c.id);
      ASSERT_TRUE(control);
      wchar_t className[32] = {};
      GetClassNameW(control, className, 32);
      EXPECT_EQ(_wcsicmp(className, c.className), 0) << className;
      DWORD controlStyle = GetWindowLongW(control, GWL_STYLE);
      // Edit and list controls draw a bordered frame as a sunken client edge.
      if (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) controlStyle |= WS_BORDER;
      EXPECT_EQ(controlStyle & c.style, c.style);
      EXPECT_EQ(controlStyle & c.kindMask, c.style & c.kindMask);
      const RECT expected = pixels(dialog, c.units), actual = placeIn(dialog, control);
      EXPECT_EQ(actual.left, expected.left);
      EXPECT_EQ(actual.top, expected.top);
      EXPECT_EQ(actual.right, expected.right);
      // A list box shows whole items only and a drop-down combo box fits its
      // entry field: both size their own height.
      const bool sizesItsOwnHeight = spec.name == std::wstring(L"CHOICE") || spec.name == std::wstring(L"PROMPT");
      // Only the field of these two dialogs is exempt; their labels and buttons must still match
      // in height.
      if (c.id != IDC_SCRIPT_FIELD || !sizesItsOwnHeight) {
        EXPECT_EQ(actual.bottom, expected.bottom);
      }
      // The table can only demand bits, so styles that must be absent are checked here by dialog.
      if (c.id == IDC_SCRIPT_FIELD && spec.name == std::wstring(L"CHOICE")) {
        EXPECT_FALSE(controlStyle & LBS_SORT);
        EXPECT_FALSE(controlStyle & WS_VSCROLL);
      }
      if (c.id == IDC_SCRIPT_FIELD && spec.name == std::wstring(L"OUTPUT")) {
        EXPECT_FALSE(controlStyle & (WS_VSCROLL | WS_HSCROLL)) << "no scroll bars";
      }
      if (c.id == IDC_SCRIPT_FIELD && spec.name == std::wstring(L"SCRIPTERROR")) {
        EXPECT_FALSE(controlStyle & (ES_AUTOHSCROLL | WS_HSCROLL)) << "the lines wrap";
      }
      EXPECT_EQ(windowText(control), c.text);
    }
    DestroyWindow(dialog);
  }
}

// Every combo box of every dialog opens a list that shows several of its
// items at once (a template's combo height is that of its open list).
TEST(DialogTemplates, EveryComboBoxListShowsItsItems) {
  ensureEditorStarted();
  constexpr int SHOWN_ITEMS = 5;
  for (const wchar_t* name : {L"PROMPT", L"SR", L"GOLINE", L"CHOICE", L"OUTPUT"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    HWND dialog = CreateDialogParamW(editor.instance, name, editor.mainWindow, inertDialogProc, 0);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t className[32] = {};
      GetClassNameW(child, className, 32);
      if (_wcsicmp(className, L"ComboBox") != 0) continue;
      SCOPED_TRACE(GetDlgCtrlID(child));
      // Ten items ensure that a list shorter than five rows is due to its height, not to a lack of
      // entries.
      for (int i = 0; i < 2 * SHOWN_ITEMS; ++i)
        SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"an item"));
      SendMessageW(child, CB_SHOWDROPDOWN, TRUE, 0);
      COMBOBOXINFO info = {};
      // GetComboBoxInfo fails unless the structure's size is filled in.
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetComboBoxInfo(child, &info));
      RECT list;
      GetClientRect(info.hwndList, &list);
      // Index 0 asks for the height of a list row; -1 would give that of the selection field. At
      // 16 pixels a row, the list needs 80.
      const LRESULT itemHeight = SendMessageW(child, CB_GETITEMHEIGHT, 0, 0);
      EXPECT_GE(list.bottom, SHOWN_ITEMS * itemHeight) << "the open list is " << list.bottom << " pixels high";
      SendMessageW(child, CB_SHOWDROPDOWN, FALSE, 0);
    }
    DestroyWindow(dialog);
  }
}

}  // namespace
