# A program written only against the standard OS/2 names, built and linked
# like any program of the layer (its main runs behind the process entry).
add_executable(os2_standard_program ${area_dir}/standard_program/standard_program.cpp)
target_link_libraries(os2_standard_program PRIVATE kelvor_os2_entry)
add_test(NAME os2_standard_program
         COMMAND os2_standard_program ${CMAKE_CURRENT_BINARY_DIR}/standard-program.dat)
set_tests_properties(os2_standard_program PROPERTIES
  ENVIRONMENT "${KELVOR_TEST_ENVIRONMENT}" PASS_REGULAR_EXPRESSION "^ok\n$")
