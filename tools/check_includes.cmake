# The program's include boundary: every file of a program folder includes only
# "os2.h", headers of its own folder and of the folders its layer may use, and
# the C++ standard library. Nothing of the layer behind os2.h (Qt, POSIX,
# Linux, CUPS, the layer's own internals) may be named, and no folder includes
# a folder above it.
#
#   cmake -DSOURCE_ROOT=<folder holding the program folders> -P check_includes.cmake
#         [-DGENERATED_ROOT=<folder of the headers the build writes, e.g. resources/text_names.h>]
#
# The folders and their allowed uses are the table of program_layers.cmake in
# SOURCE_ROOT.
#
# Exits with an error that lists every include outside the boundary.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_ROOT=DIR -P check_includes.cmake")
endif()

set(layers_file "${SOURCE_ROOT}/program_layers.cmake")
if(NOT EXISTS "${layers_file}")
  message(FATAL_ERROR "no layer table ${layers_file}")
endif()
include("${layers_file}")

# The folders, the lowest first, and for each the folders it may use:
# uses_<folder>.
set(program_folders "")
foreach(layer IN LISTS KELVOR_PROGRAM_LAYERS)
  if(NOT layer MATCHES "^([a-z0-9_]+):(.*)$")
    message(FATAL_ERROR "not a layer of the table ${layers_file}: \"${layer}\"")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" names)
  set(uses_${folder} "")
  if(names)
    string(REGEX REPLACE "[ \t]+" ";" uses_${folder} "${names}")
  endif()
  list(APPEND program_folders ${folder})
endforeach()

# The table itself: a folder may only use folders below it (listed before it),
# so that the allowed includes between folders form no cycle.
set(table_problems "")
set(seen "")
foreach(folder IN LISTS program_folders)
  foreach(used IN LISTS uses_${folder})
    if(NOT used IN_LIST seen)
      string(APPEND table_problems "  ${folder} uses ${used}, which is not a folder below it\n")
    endif()
  endforeach()
  list(APPEND seen ${folder})
endforeach()
if(table_problems)
  message(FATAL_ERROR "the layer table ${layers_file} is not ordered from the lowest folder up:\n${table_problems}")
endif()

# The headers of the C++20 standard library (the C library in its <c...> form).
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
  condition_variable coroutine deque exception execution expected filesystem format forward_list
  fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
  limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
  random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
  tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
  vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

set(problems "")
set(checked 0)
foreach(folder IN LISTS program_folders)
  file(GLOB_RECURSE files "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${path}")
    math(EXPR checked "${checked} + 1")
    foreach(line IN LISTS lines)
      set(allowed FALSE)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(name "${CMAKE_MATCH_1}")
        if(name STREQUAL "os2.h")
          set(allowed TRUE)
        elseif(name MATCHES "^([a-z0-9_]+)/([A-Za-z0-9_]+\\.h)$")
          set(owner "${CMAKE_MATCH_1}")
          if((owner STREQUAL folder OR owner IN_LIST uses_${folder}) AND
             (EXISTS "${SOURCE_ROOT}/${name}" OR (GENERATED_ROOT AND EXISTS "${GENERATED_ROOT}/${name}")))
            set(allowed TRUE)
          endif()
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        if(CMAKE_MATCH_1 IN_LIST standard_headers)
          set(allowed TRUE)
        endif()
      endif()
      if(NOT allowed)
        string(STRIP "${line}" line)
        string(APPEND problems "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no program files below ${SOURCE_ROOT}")
endif()
if(problems)
  message(FATAL_ERROR "includes outside the program's boundary (only \"os2.h\", \"<folder>/<header>.h\" "
                      "of the file's own folder or of a folder its layer uses in program_layers.cmake, "
                      "and the C++ standard library):\n${problems}")
endif()
message(STATUS "${checked} program files include only os2.h, their own folders, the folders below them and the standard library")
