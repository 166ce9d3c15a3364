# Tests the include boundary check on small program trees made for each case:
# an include of each allowed kind passes, every other kind fails and is named.
# The trees have two layers, view below shell: an include from view of shell
# is a back edge and fails. A layer table that is out of order fails too.
#
#   cmake -DWORK=<empty scratch folder> -P check_includes_test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -DWORK=DIR -P check_includes_test.cmake")
endif()
set(check ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)

# Each case: the include line, whether the check lets it pass, and the folder
# of the file that holds it (shell when none is named).
set(cases
  "#include \"os2.h\"|pass"
  "#include \"shell/own.h\"|pass"
  "#include \"view/other.h\"|pass"
  "#include \"resources/names.h\"|pass"
  "#include <vector>|pass"
  "  #  include <cstdint>|pass"
  "#include \"os2/media/medium.h\"|fail"
  "#include \"os2/internal/seams.h\"|fail"
  "#include \"os2/win.h\"|fail"
  "#include <unistd.h>|fail"
  "#include <sys/stat.h>|fail"
  "#include <stdio.h>|fail"
  "#include <QWidget>|fail"
  "#include <cups/cups.h>|fail"
  "#include \"../os2/internal/seams.h\"|fail"
  "#include \"own.h\"|fail"
  "#include \"shell/missing.h\"|fail"
  "#include \"resources/missing.h\"|fail"
  "#include \"generated/names.h\"|fail"
  "#include \"tests/helper.h\"|fail"
  "#include HEADER_NAME|fail"
  "#include \"view/other.h\"|pass|view"
  "#include \"shell/own.h\"|fail|view"
  "#include \"print/page.h\"|fail")

set(layer_table "set(KELVOR_PROGRAM_LAYERS \"resources:\" \"view:\" \"shell: view resources\" \"print:\")\n")

set(failures "")
set(index 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 line)
  list(GET parts 1 expected)
  set(folder shell)
  list(LENGTH parts count)
  if(count GREATER 2)
    list(GET parts 2 folder)
  endif()
  set(root ${WORK}/case-${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/program_layers.cmake "${layer_table}")
  file(WRITE ${root}/shell/own.h "#pragma once\n")
  file(WRITE ${root}/view/other.h "#pragma once\n")
  file(WRITE ${root}/print/page.h "#pragma once\n")
  file(WRITE ${root}/${folder}/probe.cpp "// a program file\n${line}\nint probe();\n")
  # Headers the build writes count as their folder's, in program folders only.
  file(WRITE ${root}-generated/resources/names.h "#pragma once\n")
  file(WRITE ${root}-generated/generated/names.h "#pragma once\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} -DGENERATED_ROOT=${root}-generated -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    string(APPEND failures "  refused although allowed: ${line}\n${output}\n")
  elseif(expected STREQUAL "fail")
    if(result EQUAL 0)
      string(APPEND failures "  let through: ${line}\n")
    elseif(NOT output MATCHES "${folder}/probe.cpp")
      string(APPEND failures "  refused without naming the file: ${line}\n${output}\n")
    endif()
  endif()
  file(REMOVE_RECURSE ${root} ${root}-generated)
  math(EXPR index "${index} + 1")
endforeach()

# A table in which a folder uses one above it (a cycle could hide there) is
# refused, whatever the files include.
set(root ${WORK}/table-out-of-order)
file(REMOVE_RECURSE ${root})
file(WRITE ${root}/program_layers.cmake
     "set(KELVOR_PROGRAM_LAYERS \"view: shell\" \"shell: view\")\n")
file(WRITE ${root}/shell/probe.cpp "// a program file\n#include \"os2.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} -P ${check}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  string(APPEND failures "  a layer table out of order let through\n")
elseif(NOT output MATCHES "view uses shell")
  string(APPEND failures "  a layer table out of order refused without naming the edge:\n${output}\n")
endif()
file(REMOVE_RECURSE ${WORK})

if(failures)
  message(FATAL_ERROR "the include check is wrong:\n${failures}")
endif()
message(STATUS "${index} include cases judged as expected")
