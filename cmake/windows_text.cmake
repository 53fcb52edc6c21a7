# Writes a text file for the package with Windows line breaks, so that every
# Windows editor shows it as lines:
#   cmake -DIN=file -DOUT=file [-DCMARK=path -DTITLE=text [-DBASE=folder/]] -P windows_text.cmake
# With CMARK the input is Markdown and the output an HTML page of it; BASE
# goes in front of every relative link of the page (not those to a place in
# it, to a scheme, or up a folder).
if(CMARK)
  execute_process(COMMAND ${CMARK} --unsafe ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmark could not convert ${IN}")
  endif()
  if(BASE)
    string(REGEX REPLACE "(src|href)=\"([^\":#/.][^\":]*)\"" "\\1=\"${BASE}\\2\"" body "${body}")
  endif()
  set(text "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${TITLE}</title>
<style>
body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 0.2em 0.5em; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; } img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
