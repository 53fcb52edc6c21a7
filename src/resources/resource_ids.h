// Command, control and resource ids shared by the .rc files and the code.
#pragma once

#define IDC_EDIT_CONTROL 10001
#define IDC_STATUS_LINE 10002

#define CMD_NEW 1001
#define CMD_OPEN 1002
#define CMD_OPEN_SELECTED_ENCODING 1003
#define CMD_SAVE 1004
#define CMD_SAVE_AS 1005
#define CMD_EXIT 1006
#define CMD_OPEN_NEW_INSTANCE 1007
#define CMD_RECENT_FIRST 1090
#define CMD_RECENT_LAST 1096
#define CMD_COPY 1101
#define CMD_CUT 1102
#define CMD_PASTE 1103
#define CMD_SELECT_ALL 1104
#define CMD_GO_TO_LINE 1105
#define CMD_FIND 1106
#define CMD_REPLACE 1107
#define CMD_FIND_NEXT 1108
#define CMD_FIND_PREVIOUS 1109
#define CMD_UNDO 1110
#define CMD_REDO 1111
#define CMD_SWITCH_CURSOR 1112
#define CMD_JOIN_CURSORS 1113
#define CMD_SELECT_TO_SECOND_CURSOR 1114
#define CMD_LINE_ENDING_CRLF 1201
#define CMD_LINE_ENDING_LF 1202
#define CMD_LINE_ENDING_CR 1203
#define CMD_ENCODING_FIRST 1210
#define CMD_ENCODING_LAST 1222
#define CMD_RELOAD 1250
#define CMD_RELOAD_SELECTED_ENCODING 1251
#define CMD_AUTO_RELOAD 1252
#define CMD_AUTO_LINE_WRAP 1253
#define CMD_FOLLOW_INDENT 1254
#define CMD_SMART_HOME 1255
#define CMD_SHOW_STATUS_BAR 1256
#define CMD_INDENT_TABS 1298
#define CMD_INDENT_SPACES 1299
#define CMD_ABOUT 1400
#define CMD_IGNORED_KEY 9998
#define CMD_FATAL_ERROR 9999
#define CMD_SCRIPT_FIRST 20000

// The label and the field of the script dialogs PROMPT, OUTPUT and CHOICE.
#define IDC_SCRIPT_LABEL 1001
#define IDC_SCRIPT_FIELD 1002

// The Go to line dialog.
#define IDC_GOLINE_LABEL 1001
#define IDC_GOLINE_NUMBER 1002

// The search dialog SR.
#define IDC_SEARCH_TEXT 1001
#define IDC_REPLACE_TEXT 1002
#define IDC_CASE_SENSITIVE 1003
#define IDC_USE_REGEX 1004

// The question about a script that holds the UI thread.
#define IDC_RUNNING_TEXT 1001

// The question at start about recovery copies.
#define IDC_RECOVER_TEXT 0xFFFF  // the id a message box gives its text
#define IDC_RECOVER_DISCARD 1002
