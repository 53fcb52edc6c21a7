-- The editor's own fuzzer, run as startup.lua by tests/fuzz/run.sh.
--
-- It calls every global, property and method scripts have, with random and
-- boundary arguments, from the start-up script, from background runs, from
-- event handlers, menu commands and window handlers, while tests/fuzz/sender
-- posts commands, keys and buttons from outside. Every call is written to
-- the log (flushed) before it is made, so the last line before a crash names
-- it. Each batch of calls draws from a generator seeded from the run's seed
-- and the batch number, so a seed replays the same batches.
--
-- Checks made here (a failure is logged as "FAIL ..." and ends the run):
-- - in a batch on the UI thread, where neither typing nor background runs
--   can reach the document between two calls, a call that must not change the
--   document leaves its text as it was, and an append of plain text leaves
--   exactly the old text and the appended one;
-- - in every batch, a read-only output window that only the fuzzer writes to
--   holds exactly what the fuzzer's own model of it says.
-- The harness checks the rest: no crash, no hang, the editor still answers.

local SEED = tonumber(os.getenv("WELO_FUZZ_SEED") or "") or 1
local BUDGET = tonumber(os.getenv("WELO_FUZZ_CALLS") or "") or 2000
local LOG = assert(io.open(os.getenv("WELO_FUZZ_LOG") or "fuzz.log", "a"))

-- Everything below keeps its own references: the calls may replace any
-- global, window field or library function.
local format, rep, sub, byte, char = string.format, string.rep, string.sub, string.byte, string.char
local concat, insert, remove = table.concat, table.insert, table.remove
local pcall, type, tostring, select, unpack = pcall, type, tostring, select, unpack
local rawType = type
local newproxy, setmetatable, getmetatable = newproxy, setmetatable, getmetatable
local coroutineCreate, now, clock = coroutine.create, os.time, os.clock
local G = _G
local WINDOW = window
local DOC = window.edit
local MENUBAR = window.menubar
local API = {
  alert = alert, confirm = confirm, prompt = prompt, output = output, choice = choice,
  saveDialog = saveDialog, openDialog = openDialog, sleep = sleep,
  executeInBackground = executeInBackground, beep = beep, playSound = playSound,
  setClipboardText = setClipboardText, getClipboardText = getClipboardText, type = type,
  preg_find = string.preg_find, preg_replace = string.preg_replace,
  opendir = io.opendir, files = io.files, isfile = isfile, isdir = isdir,
}
local EDIT_CLASS, CHOICE_CLASS, MENU_CLASS, DIR_CLASS = edithandle, choicehandle, menuhandle, G["DIR*"]

local calls, finished, batches = 0, false, 0
-- Each thread's batch in progress: the UI thread runs the main state, a
-- background run a Lua thread of its own.
local UI = {}
local threads = setmetatable({}, { __mode = "k" })
local running, getinfo = coroutine.running, debug.getinfo
local function here()
  local thread = running()
  if not thread then return UI end
  threads[thread] = threads[thread] or {}
  return threads[thread]
end
local runBatch
-- How many batches this thread is inside, read from its stack: an
-- interrupted run leaves no chance to count its way out.
local function batchDepth()
  local n, level = 0, 2
  while true do
    local info = getinfo(level, "f")
    if not info then return n end
    if info.func == runBatch then n = n + 1 end
    level = level + 1
  end
end
-- The thread between a change to the mirror and its check, or none.
local mirrorOwner = nil
-- Calls that may change the document, whoever made them: a check of a call
-- that must not change it is made only when this did not move meanwhile.
local documentEdits = 0
-- A background run is inside a call that edits the document: it may land
-- on the UI thread while a batch there waits for the system.
local backgroundEditing = false
local lastBackgroundStart = -10
local backgroundQueued = 0

local function note(line)
  LOG:write(line, "\n")
  LOG:flush()
end

local function fail(what)
  note("FAIL " .. what)
  finished = true
  error("fuzz check failed: " .. what, 0)
end

-- ---- random numbers: the minimal standard generator, exact in doubles ----

local function generator(seed)
  local state = seed % 2147483646 + 1
  local r = {}
  function r.next()
    state = (state * 16807) % 2147483647
    return state
  end
  function r.int(a, b) return a + r.next() % (b - a + 1) end
  function r.chance(p) return r.next() / 2147483647 < p end
  function r.pick(list) return list[r.int(1, #list)] end
  return r
end

-- ---- describing values for the log ----

local function describe(v)
  local kind = rawType(v)
  if kind == "string" then
    local shown = format("%q", sub(v, 1, 24)):gsub("\r", "\\r"):gsub("%z", "\\0"):gsub("\n", "\\n")
    if #v > 24 then shown = shown .. format("..(#%d)", #v) end
    return shown
  elseif kind == "number" then
    if v ~= v then return "nan" end
    return tostring(v)
  elseif kind == "userdata" then
    local mt = getmetatable(v)
    local name = rawType(mt) == "table" and rawget(mt, "__name")
    return "<" .. tostring(name or "userdata") .. ">"
  elseif kind == "nil" or kind == "boolean" then
    return tostring(v)
  end
  return "<" .. kind .. ">"
end

local function describeAll(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = describe((select(i, ...))) end
  return concat(parts, ", ")
end

-- ---- objects the calls work on ----

local pools = { edits = { DOC }, choices = {}, menus = { MENUBAR }, dirs = {}, functions = {} }

local function keep(pool, object, limit)
  if object == nil then return end
  insert(pool, object)
  if #pool > (limit or 8) then remove(pool, 2) end
end

-- The mirror: an output window only the fuzzer writes to, read only, that
-- refuses to close; plain text only, so its model is exact in both encodings.
local MIRROR, mirrorModel = nil, ""
local output = output
local function openMirror()
  MIRROR, mirrorModel = output("fuzz mirror", "", "Fuzz mirror"), ""
  if MIRROR then MIRROR.onClose = function() return false end end
end

-- ---- arguments ----

local NUMBERS = { 0, -1, 1, 2, 3, 7, 100, -100, 2147483647, 2147483648, -2147483648, 4294967296,
  9007199254740992, -9007199254740992, 1e308, -1e308, 0.5, -0.5, 1.9, 0 / 0, 1 / 0, -1 / 0,
  65535, 65536, 20000, 1e9 }
local WORDS = { "", "\0", "a\0b", "x", "abc", "12", " 3 ", "0x10", "-1", "1e400", "nil", "true",
  "Ctrl+Shift+K", "F5", "Alt+", "Ctrl+Ctrl+X", "Shift+F99", "Numpad+", "Ctrl+Alt+Delete",
  "C:\\Windows", "C:\\Windows\0junk", ".", "..", "nonexistent\\x", "\\\\?\\C:\\", "doc.txt",
  "welo.exe", "startup.lua", "*.*", "\r\n", "\n", "\r", "\t", "?", "%s%d%n",
  "\208\159\209\128\208\184\208\178\208\181\209\130", "\228\184\173\230\150\135", "\195\169",
  "\255\254", "\128\129\141\143\144\157", "\237\160\128", "&File", "E&xit" }
local PATTERNS = { "/(a|b)*c/", "/^\\s+/m", "[a-z]+", "\\d+", "/x*/", "/(x)?(-)/", "/abc", "/a/q",
  "(a(b)c)", "/(\\w)-(\\w)/", "/./su", "/[/", "", "/", "{a}i", "<a>", "#\\p{L}#u", "/(?<n>a)/",
  "/\\x{ffff}/", "/(a+)+$/", "/.*/", "/$/m", "/\\R/", "/(?=a)/", "|a|aa" }
local TEMPLATES = { "$0", "$1-$2", "\\$1", "$9", "$", "", "x", "$10" }

local function plainText(r, length)
  local letters = {}
  for i = 1, length do
    local n = r.int(0, 39)
    if n < 26 then
      letters[i] = char(97 + n)
    elseif n < 36 then
      letters[i] = char(48 + n - 26)
    elseif n < 38 then
      letters[i] = " "
    else
      letters[i] = "\r\n"
    end
  end
  return concat(letters)
end

local function anyNumber(r)
  if r.chance(0.5) then return r.pick(NUMBERS) end
  return r.int(-40, 120)
end

local function anyString(r)
  local n = r.int(1, 100)
  if n <= 40 then return r.pick(WORDS) end
  if n <= 70 then return plainText(r, r.int(0, 40)) end
  if n <= 80 then
    local bytes = {}
    for i = 1, r.int(1, 30) do bytes[i] = char(r.int(0, 255)) end
    return concat(bytes)
  end
  if n <= 88 then return r.pick(PATTERNS) end
  if n <= 96 then return rep(plainText(r, 8), r.int(100, 3000)) end
  if n <= 99 then
    -- Wine lays out a run of European terminators (the euro sign) and
    -- boundary neutrals in time that grows with the square of its length:
    -- a line of 48,000 dollar signs takes it 2.7 s. That word is repeated
    -- in lines.
    local word = r.pick(WORDS)
    if word:find("\128", 1, true) then word = word .. "\r\n" end
    return rep(word, r.int(1000, 20000))
  end
  if r.chance(0.05) then return rep("x", 67108865) end  -- one more than the editor holds
  -- Long, in lines: a line of a million characters takes Wine's edit
  -- control minutes to show, which would read as a hang.
  return rep(rep("y", 78) .. "\r\n", r.int(1000, 12000))
end

local anyValue

local function anyTable(r)
  local n = r.int(1, 6)
  if n == 1 then return {} end
  if n == 2 then return { "a", "b", "c" } end
  if n == 3 then return { r.pick(WORDS), anyNumber(r), true, {}, r.pick(WORDS) } end
  if n == 4 then return setmetatable({}, { __index = function() error("trap") end }) end
  if n == 5 then return { [1] = "x", [3] = "y", key = "z" } end
  local t = {}
  for i = 1, r.int(0, 40) do t[i] = anyString(r) end
  return t
end

local function foreignUserdata(r)
  local n = r.int(1, 3)
  if n == 1 then return newproxy(false) end
  if n == 2 then return io.stdout end
  local proxy = newproxy(true)
  getmetatable(proxy).__index = function() return 1 end
  return proxy
end

local function fromPool(r, pool)
  if #pool == 0 then return nil end
  return r.pick(pool)
end

local makeHandler  -- a function that runs a batch when called

function anyValue(r)
  local n = r.int(1, 20)
  if n <= 2 then return nil end
  if n == 3 then return r.chance(0.5) end
  if n <= 7 then return anyNumber(r) end
  if n <= 12 then return anyString(r) end
  if n == 13 then return anyTable(r) end
  if n == 14 then return makeHandler(r, "value") end
  if n == 15 then return foreignUserdata(r) end
  if n == 16 then return r.chance(0.5) and WINDOW.hwnd or coroutineCreate(function() end) end
  if n == 17 then return fromPool(r, pools.edits) end
  if n == 18 then return fromPool(r, pools.choices) end
  if n == 19 then return fromPool(r, pools.menus) end
  return fromPool(r, pools.dirs)
end

-- An argument that is mostly of the kind asked for.
local function aString(r) if r.chance(0.85) then return anyString(r) end return anyValue(r) end
local function aNumber(r) if r.chance(0.85) then return anyNumber(r) end return anyValue(r) end
local function aTable(r) if r.chance(0.85) then return anyTable(r) end return anyValue(r) end
local function aFunction(r) if r.chance(0.85) then return makeHandler(r, "function") end return anyValue(r) end
local function aBoolean(r) if r.chance(0.85) then return r.chance(0.5) end return anyValue(r) end
local function aPosition(r)
  if r.chance(0.7) then return r.int(-30, 60) end
  return aNumber(r)
end
-- A short time: the long ones are rare, as the still-running question ends them.
local function aTime(r)
  if r.chance(0.9) then return r.int(1, 30) end
  if r.chance(0.5) then return r.pick({ 0, -1, 0.5, 1.9, 0 / 0, 1 / 0, "5", "x" }) end
  return r.int(100, 1500)
end

-- ---- the document ----

local function documentText()
  local ok, text = pcall(function() return DOC.text end)
  if not ok then return nil end
  return text or ""
end

-- Keeps the document small enough for the control to stay quick.
local function documentLength()
  local ok, length = pcall(function() return #(DOC.text or "") end)
  return ok and length or 0
end

-- ---- making one call ----

-- The effect a call may have on the document: NONE (it must not change it),
-- SOME (anything), or a function giving the text expected from the text
-- before and whether the call succeeded.
local NONE, SOME = "none", "some"

local function attempt(effect, label, f, ...)
  if finished then return false end
  local thread = here()
  local context = thread.context
  calls = calls + 1
  note(format("%d %.3f %s %s(%s)", calls, clock(), context.tag, label, describeAll(...)))
  if calls >= BUDGET then
    finished = true
    note(format("DONE %d calls", calls))
  end
  local check = context.onUi and batchDepth() == 1 and not backgroundEditing
  local before, editsBefore
  if check then
    before = documentText()
    editsBefore = documentEdits
  end
  if effect ~= NONE then
    documentEdits = documentEdits + 1
    if not context.onUi then backgroundEditing = true end
  end
  local results = { pcall(f, ...) }
  if effect ~= NONE and not context.onUi then backgroundEditing = false end
  if check and before and not backgroundEditing then
    local after = documentText()
    if effect == NONE and documentEdits == editsBefore and after ~= before then
      fail(format("%s changed the document from %s to %s", label, describe(before), describe(after)))
    elseif rawType(effect) == "function" and documentEdits == editsBefore + 1 then
      local expected = effect(before, results[1])
      if after ~= expected then
        fail(format("%s left %s, expected %s", label, describe(after), describe(expected)))
      end
    end
  end
  return unpack(results)
end

local function onDocument(target, effect) if target == DOC then return effect end return NONE end

-- ---- the operations ----

local EDIT_READS = { "text", "selText", "selectedText", "selStart", "selectionStart", "selEnd",
  "selectionEnd", "currentLine", "lineCount", "readOnly", "closed", "modified", "onClose", "hwnd",
  "focus", "close", "insert", "replace", "append", "nothing", 1, -1, 0, 2, 1e9, -1e9, 0 / 0, "3" }
local EDIT_WRITES = { "text", "selText", "selectedText", "selStart", "selectionStart", "selEnd",
  "selectionEnd", "currentLine", "readOnly", "modified", "onClose", "lineCount", "closed", "hwnd", "x" }
local CHOICE_READS = { "selectedIndex", "selectedItem", "closed", "onClose", "onAction", "hwnd",
  "add", "remove", "focus", "close", "x", 1, -1, 0, 1e9, 0 / 0 }
local CHOICE_WRITES = { "selectedIndex", "selectedItem", "onClose", "onAction", "closed", "x" }
local MENU_READS = { "checked", "enabled", "text", "accelerator", "onAction", "builtin", "add",
  "addSubMenu", "remove", "x", 1, 2, 3, 4, 5, -1, 0, 100, 0 / 0 }
local MENU_WRITES = { "checked", "enabled", "text", "accelerator", "onAction", "builtin", "x" }
local WINDOW_KEYS = { "filename", "encoding", "lineEnding", "tabSpaces", "indentString",
  "contextString", "onAfterNew", "onAfterOpen", "onAfterSave", "onBeforeClose", "onBeforeOpen",
  "onBeforeSave", "onUpDown", "onEnter", "hwnd", "__index", "__newindex", "fuzzField", 1 }
local ENCODINGS = { 0, 65000, 65001, -1, -2, -3, -4, -5, 28605, 437, 850, 500, 10000, 1252, 7, -6 }
-- Commands no script of the fuzzer may run: they end the editor or start another.
local FORBIDDEN_LABELS = { "xit", "instance" }

local function editTarget(r) return r.pick(pools.edits) end
local function pickKey(r, keys) if r.chance(0.9) then return r.pick(keys) end return anyValue(r) end

-- An edit handle's change to the document, by property.
local function editWriteEffect(key)
  if key == "text" or key == "selText" or key == "selectedText" then return SOME end
  return NONE
end

local function isForbidden(label)
  if rawType(label) ~= "string" then return false end
  for _, part in ipairs(FORBIDDEN_LABELS) do
    if label:find(part, 1, true) then return true end
  end
  return false
end

local function remember(results, pool, limit)
  if results[1] then keep(pool, results[2], limit) end
end

local OPERATIONS = {
  -- dialogs (answered from outside); each lets keys reach the document
  { 1, function(r) attempt(SOME, "alert", API.alert, aString(r), aString(r)) end },
  { 1, function(r) attempt(SOME, "confirm", API.confirm, aString(r), aString(r)) end },
  { 1, function(r) attempt(SOME, "prompt", API.prompt, aString(r), aString(r), aString(r), aTable(r)) end },
  { 1, function(r) attempt(SOME, "choice", API.choice, aString(r), aTable(r), aString(r), false) end },
  { 1, function(r) attempt(SOME, "saveDialog", API.saveDialog, aString(r), aString(r)) end },
  { 1, function(r) attempt(SOME, "openDialog", API.openDialog, aString(r), aString(r)) end },
  -- script windows
  { 4, function(r)
    remember({ attempt(NONE, "output", API.output, aString(r), aString(r), aString(r)) }, pools.edits)
  end },
  { 4, function(r)
    -- Anything but true makes it modal, and its loop lets keys through.
    local modeless = r.chance(0.9) or anyValue(r)
    remember({ attempt(modeless == true and NONE or SOME, "choice", API.choice, aString(r), aTable(r), aString(r),
      modeless) }, pools.choices)
  end },
  -- the system
  { 2, function(r) attempt(NONE, "sleep", API.sleep, aTime(r)) end },
  { 2, function(r) attempt(NONE, "executeInBackground", API.executeInBackground, aFunction(r)) end },
  { 2, function(r)
    local a, b = aNumber(r), r.chance(0.8) and r.int(-5, 20) or aNumber(r)
    if rawType(b) == "number" and b > 50 then b = 50 end
    attempt(NONE, "beep", API.beep, a, b)
  end },
  { 2, function(r) attempt(NONE, "playSound", API.playSound, aString(r)) end },
  { 3, function(r) attempt(NONE, "setClipboardText", API.setClipboardText, aString(r)) end },
  { 3, function(r) attempt(NONE, "getClipboardText", API.getClipboardText) end },
  { 3, function(r) attempt(NONE, "type", API.type, anyValue(r)) end },
  -- regular expressions
  { 6, function(r)
    attempt(NONE, "preg_find", API.preg_find, aString(r), r.chance(0.7) and r.pick(PATTERNS) or aString(r),
      r.chance(0.5) and aPosition(r) or nil, r.chance(0.3) and aBoolean(r) or nil)
  end },
  { 5, function(r)
    local replacement = r.chance(0.4) and r.pick(TEMPLATES) or (r.chance(0.5) and aFunction(r) or anyValue(r))
    attempt(NONE, "preg_replace", API.preg_replace, aString(r), r.chance(0.7) and r.pick(PATTERNS) or aString(r),
      replacement)
  end },
  -- directories and paths
  { 2, function(r)
    remember({ attempt(NONE, "io.opendir", API.opendir, r.chance(0.8) and r.pick({ ".", "..", "C:\\", "nothing" }) or aString(r)) },
      pools.dirs)
  end },
  { 2, function(r)
    local results = { attempt(NONE, "io.files", API.files, r.chance(0.8) and r.pick({ ".", "C:\\", "x" }) or aString(r)) }
    if results[1] then keep(pools.dirs, results[3]) end
  end },
  { 2, function(r) attempt(NONE, "isfile", API.isfile, aString(r)) end },
  { 2, function(r) attempt(NONE, "isdir", API.isdir, aString(r)) end },
  { 4, function(r)
    local dir = r.chance(0.9) and fromPool(r, pools.dirs) or anyValue(r)
    local method = r.pick({ "next", "next", "next", "rewind", "close", "__gc" })
    attempt(NONE, "DIR*." .. method, DIR_CLASS[method], dir, anyValue(r))
  end },
  -- the window object
  { 5, function(r)
    local key = pickKey(r, WINDOW_KEYS)
    attempt(NONE, "window[" .. describe(key) .. "]", function() return WINDOW[key] end)
  end },
  { 4, function(r)
    local key = pickKey(r, WINDOW_KEYS)
    local value
    if key == "encoding" then value = r.chance(0.8) and r.pick(ENCODINGS) or anyValue(r)
    elseif key == "lineEnding" or key == "tabSpaces" then value = r.chance(0.7) and r.int(-2, 12) or anyValue(r)
    elseif rawType(key) == "string" and key:sub(1, 2) == "on" then value = r.chance(0.8) and makeHandler(r, key) or anyValue(r)
    else value = anyValue(r) end
    attempt(NONE, "window[" .. describe(key) .. "]=", function() WINDOW[key] = value end, value)
  end },
  -- edit handles: the document, output windows, closed ones
  { 12, function(r)
    local e, key = editTarget(r), pickKey(r, EDIT_READS)
    attempt(NONE, "edit[" .. describe(key) .. "]", function() return e[key] end, e)
  end },
  { 6, function(r)
    local e, key = editTarget(r), pickKey(r, EDIT_WRITES)
    local value
    if key == "onClose" then value = makeHandler(r, "onClose")
    elseif key == "readOnly" or key == "modified" then value = aBoolean(r)
    elseif rawType(key) == "string" and key:find("^sel[SE]") or key == "currentLine" then value = aPosition(r)
    else value = r.chance(0.5) and plainText(r, r.int(0, 30)) or anyValue(r) end
    -- Read only, the document would take no more typing for the rest of the run.
    if e == DOC and key == "readOnly" then value = false end
    attempt(onDocument(e, editWriteEffect(key)), "edit[" .. describe(key) .. "]=", function() e[key] = value end, e, value)
  end },
  { 6, function(r)
    local e = editTarget(r)
    local method = r.pick({ "insert", "replace", "append", "append" })
    local args = { aString(r) }
    if method ~= "append" then
      args[2] = r.chance(0.8) and aPosition(r) or nil
      args[3] = r.chance(0.5) and aPosition(r) or nil
    end
    attempt(onDocument(e, SOME), "edit:" .. method, EDIT_CLASS[method], e, unpack(args, 1, 3))
  end },
  { 4, function(r)
    local text = plainText(r, r.int(1, 20))
    attempt(function(before, ok) if ok then return before .. text end return before end,
      "document:append", EDIT_CLASS.append, DOC, text)
  end },
  { 2, function(r)
    local text = plainText(r, r.int(0, 60))
    attempt(function(before, ok) if ok then return text end return before end,
      "document.text=", function() DOC.text = text end, text)
  end },
  { 2, function(r) attempt(NONE, "#edit", function(e) return #e end, editTarget(r)) end },
  { 2, function(r)
    local e = r.chance(0.8) and editTarget(r) or anyValue(r)
    attempt(NONE, "edit:focus", EDIT_CLASS.focus, e)
  end },
  { 2, function(r)
    local e = editTarget(r)
    if e == DOC then return end
    attempt(NONE, "edit:close", EDIT_CLASS.close, e)
  end },
  -- the wrong self for a method
  { 2, function(r)
    local method = r.pick({ "insert", "append", "focus", "close", "__index", "__newindex", "__len" })
    local self = anyValue(r)
    -- Any value may happen to be the document itself.
    attempt(onDocument(self, SOME), "edithandle." .. method, EDIT_CLASS[method], self, anyValue(r), anyValue(r))
  end },
  -- choice handles
  { 5, function(r)
    local c, key = fromPool(r, pools.choices), pickKey(r, CHOICE_READS)
    attempt(NONE, "choice[" .. describe(key) .. "]", function() return c[key] end, c)
  end },
  { 4, function(r)
    local c, key = fromPool(r, pools.choices), pickKey(r, CHOICE_WRITES)
    local value
    if key == "onClose" or key == "onAction" then value = makeHandler(r, key)
    elseif key == "selectedIndex" then value = aPosition(r)
    else value = aString(r) end
    attempt(NONE, "choice[" .. describe(key) .. "]=", function() c[key] = value end, c, value)
  end },
  { 4, function(r)
    local c = fromPool(r, pools.choices)
    local method = r.pick({ "add", "add", "remove", "focus", "close", "__len" })
    attempt(NONE, "choice:" .. method, CHOICE_CLASS[method], c, aString(r), aPosition(r))
  end },
  -- menus
  { 6, function(r)
    local m, key = fromPool(r, pools.menus), pickKey(r, MENU_READS)
    local results = { attempt(NONE, "menu[" .. describe(key) .. "]", function() return m[key] end, m) }
    if results[1] and rawType(results[2]) == "userdata" then keep(pools.menus, results[2], 12) end
  end },
  { 3, function(r)
    local m, key = fromPool(r, pools.menus), pickKey(r, MENU_WRITES)
    local value
    if key == "onAction" then value = makeHandler(r, "menu")
    elseif key == "checked" or key == "enabled" then value = aBoolean(r)
    elseif key == "accelerator" then value = r.chance(0.8) and r.pick(WORDS) or anyValue(r)
    else value = aString(r) end
    attempt(NONE, "menu[" .. describe(key) .. "]=", function() m[key] = value end, m, value)
  end },
  { 3, function(r)
    local m = fromPool(r, pools.menus)
    local args = {}
    if r.chance(0.3) then insert(args, aPosition(r)) end
    insert(args, r.chance(0.8) and plainText(r, r.int(0, 12)) or aString(r))
    if r.chance(0.6) then insert(args, r.chance(0.8) and r.pick(WORDS) or aString(r)) end
    insert(args, aFunction(r))
    local results = { attempt(NONE, "menu:add", MENU_CLASS.add, m, unpack(args)) }
    remember(results, pools.menus, 12)
  end },
  { 2, function(r)
    local m = fromPool(r, pools.menus)
    local results = { attempt(NONE, "menu:addSubMenu", MENU_CLASS.addSubMenu, m,
      r.chance(0.3) and aPosition(r) or plainText(r, 6), plainText(r, 6)) }
    remember(results, pools.menus, 12)
  end },
  { 1, function(r)
    local m = fromPool(r, pools.menus)
    if m == MENUBAR then return end
    local ok, text = pcall(function() return m.text end)
    if isForbidden(text) then return end
    attempt(NONE, "menu:remove", MENU_CLASS.remove, m, r.chance(0.2) and aPosition(r) or nil)
  end },
  { 2, function(r) attempt(NONE, "#menu", function(m) return #m end, fromPool(r, pools.menus)) end },
  -- built-in commands through their items' onAction
  { 4, function(r)
    local ok, item = pcall(function() return MENUBAR[r.int(1, 4)][r.int(1, 16)] end)
    if not ok or rawType(item) ~= "userdata" then return end
    local okText, text = pcall(function() return item.text end)
    if not okText or isForbidden(text) then return end
    local okAction, action = pcall(function() return item.onAction end)
    if not okAction or rawType(action) ~= "function" then return end
    attempt(SOME, "command " .. describe(text), action)
  end },
  -- the mirror, whose model is exact
  { 4, function(r)
    if not MIRROR or mirrorOwner then return end
    mirrorOwner = here()
    -- A run stopped in its onClose handler lets the window close.
    local okClosed, closed = pcall(function() return MIRROR.closed end)
    if not okClosed or closed then
      mirrorOwner = nil
      openMirror()
      return
    end
    local n, text = r.int(1, 3), plainText(r, r.int(0, 12))
    local expected, done, why
    if n == 1 then
      expected = mirrorModel .. text
      done, why = attempt(NONE, "mirror:append", EDIT_CLASS.append, MIRROR, text)
    elseif n == 2 then
      local at = r.int(1, #mirrorModel + 1)
      expected = sub(mirrorModel, 1, at - 1) .. text .. sub(mirrorModel, at)
      done, why = attempt(NONE, "mirror:insert", EDIT_CLASS.insert, MIRROR, text, at)
    else
      expected = text
      done, why = attempt(NONE, "mirror.text=", function() MIRROR.text = text end, text)
    end
    -- A change refused with an error (memory kept for the editor, say), or
    -- not made once the budget is spent, leaves the text as it was.
    if done == false then expected = mirrorModel end
    local ok, shown = pcall(function() return MIRROR.text end)
    mirrorOwner = nil
    if not ok then return end
    if (shown or "") ~= expected then
      fail(format("the mirror holds %s, its model %s%s", describe(shown or ""), describe(expected),
        done == false and ", after the error " .. describe(why) or ""))
    end
    mirrorModel = expected
    if #mirrorModel > 4000 then
      mirrorModel = ""
      pcall(function() MIRROR.text = "" end)
    end
  end },
}

local totalWeight = 0
for _, operation in ipairs(OPERATIONS) do totalWeight = totalWeight + operation[1] end

local function pickOperation(r)
  local n = r.int(1, totalWeight)
  for _, operation in ipairs(OPERATIONS) do
    n = n - operation[1]
    if n <= 0 then return operation[2] end
  end
end

-- ---- batches ----

local scheduleBackground

-- What a run that was interrupted left half done: a change to the mirror
-- whose check never came, a background edit that never returned. Called
-- where no other thread can be inside one.
local function recoverFromInterruption(thread, onUi)
  if mirrorOwner and (not onUi or mirrorOwner == thread) then
    local ok, shown = pcall(function() return MIRROR.text end)
    mirrorModel = ok and shown or ""
    mirrorOwner = nil
  end
  if not onUi then backgroundEditing = false end
end

-- Runs count calls in a batch of its own generator; where names the caller.
function runBatch(where, count)
  local thread = here()
  local onUi = thread == UI
  local depth = batchDepth() - 1  -- the batches around this one
  if finished or depth >= 3 then return end
  if depth == 0 then recoverFromInterruption(thread, onUi) end
  batches = batches + 1
  local seed = (SEED * 7919 + batches * 104729) % 2147483646
  local outer = thread.context
  local context = { tag = format("%s#%d", where, batches), r = generator(seed), onUi = onUi }
  thread.context = context
  note(format("batch %s seed %d after %d calls, Lua %d kB", context.tag, seed, calls, collectgarbage("count")))
  local ok, err = pcall(function()
    if documentLength() > 20000 then attempt(SOME, "document.text=", function() DOC.text = "" end, "") end
    for _ = 1, count do
      if finished then break end
      pickOperation(context.r)(context.r)
    end
  end)
  thread.context = outer
  if not ok then error(err, 0) end  -- an interruption ends the run as it should
  scheduleBackground()
end

local function backgroundBatch()
  backgroundQueued = backgroundQueued - 1
  lastBackgroundStart = now()
  runBatch("bg", 40)
end

-- Keeps a background run going: a run asked for before Ctrl+Break never
-- starts, so any batch asks again when none has started for a while.
function scheduleBackground()
  if finished then return end
  if backgroundQueued > 0 and now() - lastBackgroundStart < 3 then return end
  backgroundQueued = backgroundQueued + 1
  pcall(API.executeInBackground, backgroundBatch)
end

local RESULTS = { nil, true, false, 0, 1, -1, 3, 100, -100, 1e9, 0 / 0, "", "x", "2", "changed text\r\n",
  "\0", {} }

-- Every function the fuzzer hands out runs a short batch where it is called
-- and returns one of the results events may give back.
function makeHandler(r, kind)
  local count, result = r.int(0, 6), r.pick(RESULTS)
  if r.chance(0.2) then count = 0 end
  return function(...)
    if finished then return result end
    note(format("handler %s(%s)", kind, describeAll(...)))
    runBatch(kind, count)
    return result
  end
end

-- ---- start ----

note(format("seed %d budget %d encoding %s", SEED, BUDGET, tostring(API.preg_find("\195\169", "/^.$/u") ~= nil)))

openMirror()

-- Commands the sender runs by number (20000 up): each a batch on the UI thread.
local driver = MENUBAR:addSubMenu("F&uzz")
for i = 1, 4 do
  driver:add("Batch &" .. i, function() runBatch("menu", 30) end)
end
local events = { "onAfterNew", "onAfterOpen", "onAfterSave", "onBeforeClose", "onBeforeOpen", "onBeforeSave",
  "onUpDown", "onEnter" }
local setup = generator(SEED)
for _, event in ipairs(events) do WINDOW[event] = makeHandler(setup, event) end

runBatch("start", 20)
scheduleBackground()
