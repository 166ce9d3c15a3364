# Tests the layer's area check on small trees made for each case, with a
# table of three areas (low, mid, top: top uses mid and low, mid uses low): an
# include along an edge passes, a back edge or a folder outside the table
# fails and is named.
#
#   cmake -DWORK=<empty scratch folder> -P check_layer_areas_test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT WORK)
  message(FATAL_ERROR "usage: cmake -DWORK=DIR -P check_layer_areas_test.cmake")
endif()
set(check ${CMAKE_CURRENT_LIST_DIR}/check_layer_areas.cmake)

# Each case: the file that includes, its include line, and whether the check lets it pass.
set(cases
  "mid/probe.cpp|#include \"os2/low/low_seams.h\"|pass"
  "mid/probe.cpp|#include \"os2/mid/own.h\"|pass"
  "top/probe.h|#include \"os2/low/low_seams.h\"|pass"
  "mid/probe.cpp|#include \"os2.h\"|pass"
  "mid/probe.cpp|#include <QWidget>|pass"
  "low/probe.cpp|#include \"os2/mid/mid_seams.h\"|fail"
  "mid/probe.cpp|#include \"os2/top/top_seams.h\"|fail"
  "low/probe.h|  #  include \"os2/top/any.h\"|fail"
  "mid/probe.cpp|#include \"../low/low_seams.h\"|fail"
  "other/probe.cpp|#include \"os2/low/low_seams.h\"|fail")

set(failures "")
set(index 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  set(root ${WORK}/case-${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/area_edges.cmake "set(KELVOR_OS2_AREAS low mid top)\nset(KELVOR_OS2_USES_low \"\")\n"
             "set(KELVOR_OS2_USES_mid low)\nset(KELVOR_OS2_USES_top low mid)\n")
  file(WRITE ${root}/low/low_seams.h "#pragma once\n")
  file(WRITE ${root}/include/os2.h "#pragma once\n#include \"os2/top/not_an_area_include.h\"\n")
  file(WRITE ${root}/${file} "// a layer file\n${line}\nint probe();\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_ROOT=${root} -P ${check}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  get_filename_component(folder ${file} DIRECTORY)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    string(APPEND failures "  refused although allowed: ${file}: ${line}\n${output}\n")
  elseif(expected STREQUAL "fail")
    if(result EQUAL 0)
      string(APPEND failures "  let through: ${file}: ${line}\n")
    elseif(NOT output MATCHES "${folder}/")
      string(APPEND failures "  refused without naming the file: ${file}: ${line}\n${output}\n")
    endif()
  endif()
  file(REMOVE_RECURSE ${root})
  math(EXPR index "${index} + 1")
endforeach()
file(REMOVE_RECURSE ${WORK})

if(failures)
  message(FATAL_ERROR "the layer's area check judged wrongly:\n${failures}")
endif()
message(STATUS "the layer's area check judged every case rightly")
