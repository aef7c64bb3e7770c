# Fills the manual page's KEYS section from the keys table of the README, so
# that the two cannot drift apart.
#
#   cmake -DREADME=README.md -DTEMPLATE=pontivar.6.in -DOUTPUT=pontivar.6 -P man_keys.cmake

file(READ "${README}" readme)
# The section alone, walked line by line by hand: as a CMake list its
# semicolons and brackets would split and join lines.
if(NOT readme MATCHES "(^|\n)## Keys\n(.*)")
  message(FATAL_ERROR "${README} has no \"## Keys\" section")
endif()
set(rest "${CMAKE_MATCH_2}")
string(FIND "${rest}" "\n## " end)
if(end GREATER_EQUAL 0)
  string(SUBSTRING "${rest}" 0 ${end} rest)
endif()
string(APPEND rest "\n")

set(keys "")
set(in_table FALSE)
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" newline)
  string(SUBSTRING "${rest}" 0 ${newline} line)
  math(EXPR next "${newline} + 1")
  string(SUBSTRING "${rest}" ${next} -1 rest)

  if(NOT line MATCHES "^\\|(.*)\\|$")
    if(in_table)
      break()
    endif()
    continue()
  endif()
  set(in_table TRUE)
  set(row "${CMAKE_MATCH_1}")
  # The heading and the rule under it.
  if(row MATCHES "^ *key *\\|" OR row MATCHES "^[-| :]+$")
    continue()
  endif()
  if(NOT row MATCHES "^ *([^|]*[^| ]) *\\| *([^|]*[^| ]) *$")
    message(FATAL_ERROR "${README}: a keys row that is not two cells: ${line}")
  endif()
  set(key "${CMAKE_MATCH_1}")
  set(what "${CMAKE_MATCH_2}")
  foreach(var key what)
    # Markdown's code marks go, roff's escape character is spelled out, and
    # no line may open with roff's control characters.
    string(REPLACE "`" "" text "${${var}}")
    string(REPLACE "\\" "\\e" text "${text}")
    if(text MATCHES "^[.']")
      set(text "\\&${text}")
    endif()
    set(${var} "${text}")
  endforeach()
  string(REPLACE "\"" "\\(dq" key "${key}")
  string(APPEND keys ".TP\n.B \"${key}\"\n${what}\n")
endwhile()

if(keys STREQUAL "")
  message(FATAL_ERROR "${README} has no keys table under \"## Keys\"")
endif()
string(REGEX REPLACE "\n$" "" keys "${keys}")

file(READ "${TEMPLATE}" page)
string(REPLACE "@KEYS@" "${keys}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
