# The areas of the layer include each other only along the edges of
# src/os2/area_edges.cmake: every "os2/<area>/..." include of a file in an
# area's folder names the area itself or one it uses; every folder of the
# layer (but include/, the OS/2 headers) is an area of the table.
#
#   cmake -DLAYER_ROOT=<the layer's folder> [-DEDGES=<table>] -P check_layer_areas.cmake
#
# Exits with an error that lists every include outside the table.
cmake_minimum_required(VERSION 3.25)

if(NOT LAYER_ROOT)
  message(FATAL_ERROR "usage: cmake -DLAYER_ROOT=DIR [-DEDGES=FILE] -P check_layer_areas.cmake")
endif()
get_filename_component(LAYER_ROOT "${LAYER_ROOT}" ABSOLUTE)
if(NOT EDGES)
  set(EDGES ${LAYER_ROOT}/area_edges.cmake)
endif()
include(${EDGES})

set(problems "")
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${LAYER_ROOT} ${LAYER_ROOT}/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${LAYER_ROOT}/${folder} AND NOT folder STREQUAL "include" AND NOT folder IN_LIST KELVOR_OS2_AREAS)
    string(APPEND problems "  ${folder}/: a folder of the layer that is no area of the table\n")
  endif()
endforeach()

set(checked 0)
foreach(area IN LISTS KELVOR_OS2_AREAS)
  set(allowed ${area} ${KELVOR_OS2_USES_${area}})
  file(GLOB_RECURSE files "${LAYER_ROOT}/${area}/*.h" "${LAYER_ROOT}/${area}/*.cpp")
  foreach(path IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH shown "${LAYER_ROOT}" "${path}")
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"os2/([a-z0-9_]+)/")
        set(owner "${CMAKE_MATCH_1}")
        if(NOT owner IN_LIST allowed)
          string(STRIP "${line}" line)
          string(APPEND problems "  ${shown}: ${line} (${area} does not use ${owner})\n")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
        string(STRIP "${line}" line)
        string(APPEND problems "  ${shown}: ${line} (name headers as \"os2/<area>/<header>.h\")\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no files in the areas below ${LAYER_ROOT}")
endif()
if(problems)
  message(FATAL_ERROR "includes between the layer's areas outside ${EDGES}:\n${problems}")
endif()
message(STATUS "${checked} files of the layer include only their own area and the areas it uses")
