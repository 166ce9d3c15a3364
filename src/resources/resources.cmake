# Included by src/CMakeLists.txt: the enciphered message-text table and the
# header of its entries' names (included as "resources/text_names.h"), written
# at build time by tools/scramble from the maintainer's text file.
set(KELVOR_TEXT_TABLE_INPUT ${CMAKE_CURRENT_SOURCE_DIR}/resources/text_table.txt)
set(KELVOR_TEXT_TABLE_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/text_table_enciphered.cpp)
set(KELVOR_GENERATED_INCLUDE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/generated-include)
set(KELVOR_TEXT_NAMES_OUTPUT ${KELVOR_GENERATED_INCLUDE_ROOT}/resources/text_names.h)
add_custom_command(
  OUTPUT ${KELVOR_TEXT_TABLE_OUTPUT}
  BYPRODUCTS ${KELVOR_TEXT_NAMES_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
          ${KELVOR_GENERATED_INCLUDE_ROOT}/resources
  COMMAND scramble ${KELVOR_TEXT_TABLE_INPUT} ${KELVOR_TEXT_TABLE_OUTPUT} ${KELVOR_TEXT_NAMES_OUTPUT}
  DEPENDS scramble ${KELVOR_TEXT_TABLE_INPUT}
  COMMENT "Enciphering the message-text table"
  VERBATIM)
list(APPEND KELVOR_GENERATED_SOURCES ${KELVOR_TEXT_TABLE_OUTPUT})
# Both program libraries compile the table; one target writes it, so that the
# two never run the tool at the same time.
add_custom_target(kelvor_text_table DEPENDS ${KELVOR_TEXT_TABLE_OUTPUT})
cmake_language(DEFER CALL add_dependencies kelvor_program kelvor_text_table)
cmake_language(DEFER CALL add_dependencies kelvor16_program kelvor_text_table)
cmake_language(DEFER CALL target_include_directories kelvor_program PUBLIC ${KELVOR_GENERATED_INCLUDE_ROOT})
cmake_language(DEFER CALL target_include_directories kelvor16_program PUBLIC ${KELVOR_GENERATED_INCLUDE_ROOT})
