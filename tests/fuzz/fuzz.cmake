# One fuzz target per parser of outside bytes, each a file fuzz_NAME.cpp with
# LLVMFuzzerTestOneInput calling the real functions, and a seed corpus in
# corpus/NAME. With KELVOR_FUZZ (clang) each is a libFuzzer program; in any
# other build it is linked with replay_main.cpp, and a test feeds it every
# file of its corpus once.
set(KELVOR_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
file(GLOB KELVOR_FUZZ_SOURCES CONFIGURE_DEPENDS ${KELVOR_FUZZ_DIR}/fuzz_*.cpp)
foreach(source IN LISTS KELVOR_FUZZ_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" corpus ${name})
  if(KELVOR_FUZZ)
    add_executable(${name} ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(KELVOR_TESTS)
    add_executable(${name} ${source} ${KELVOR_FUZZ_DIR}/replay_main.cpp)
  else()
    continue()
  endif()
  target_compile_definitions(${name} PRIVATE KVR_NO_MAIN_REDIRECT)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/os2/include)
  # The program's sector display needs the program; the layer's parsers need the layer.
  target_link_libraries(${name} PRIVATE kelvor_program kelvor_os2 Qt6::Core Qt6::Gui Qt6::Widgets Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT KELVOR_FUZZ)
    add_test(NAME fuzz_replay_${corpus} COMMAND ${name} ${KELVOR_FUZZ_DIR}/corpus/${corpus})
    set_tests_properties(fuzz_replay_${corpus} PROPERTIES
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
  endif()
endforeach()
