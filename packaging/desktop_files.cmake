# At install time: the desktop entry and the thumbnailer, naming the programs where
# they are installed. In an Exec line a path is one argument, whatever the prefix holds
# (a space, a quote, a dollar sign, a percent sign), as the desktop entry format reads
# it: `%` as `%%`, and a path that holds a character the format reserves is quoted,
# `"`, `` ` ``, `$` and `\` escaped inside the quotes, each escape's backslash doubled as
# every string of the file has it. A plain path stays unquoted: the generic xdg-open
# (a window manager without a desktop's own opener) takes the Exec line's first word
# as it stands, quotes and all.
function(exec_argument path out)
  if(NOT path MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "%" "%%" plain "${path}")
    set(${out} "${plain}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\\\\\" quoted "${path}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" quoted "${quoted}")
  endforeach()
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

exec_argument("${ZYLK3_LIB}/zylk3-desktop" ZYLK3_DESKTOP_EXEC)
exec_argument("${ZYLK3_BIN}/zylk3tool" ZYLK3_TOOL_EXEC)
# TryExec is a plain string: only its backslashes are escaped.
string(REPLACE "\\" "\\\\" ZYLK3_TOOL_TRY "${ZYLK3_BIN}/zylk3tool")
foreach(file zylk3.desktop zylk3.thumbnailer)
  configure_file(${ZYLK3_PACKAGING}/${file}.in ${DESKTOP_FILES}/${file} @ONLY)
endforeach()
