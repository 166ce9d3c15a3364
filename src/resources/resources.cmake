# Included by src/CMakeLists.txt: the sources written at build time. The
# drive-check picture is drawn by its script in tools/picture.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KELVOR_PICTURE_SCRIPT ${PROJECT_SOURCE_DIR}/tools/picture/draw_drive_check_picture.py)
set(KELVOR_PICTURE_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/drive_check_picture.cpp)
add_custom_command(
  OUTPUT ${KELVOR_PICTURE_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${KELVOR_PICTURE_SCRIPT} ${KELVOR_PICTURE_OUTPUT}
  DEPENDS ${KELVOR_PICTURE_SCRIPT}
  COMMENT "Drawing the drive-check picture"
  VERBATIM)
list(APPEND KELVOR_GENERATED_SOURCES ${KELVOR_PICTURE_OUTPUT})

# The enciphered message-text table and the header of its entries' names
# (included as "resources/text_names.h"), written by tools/scramble from the
# maintainer's text file.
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
# One target writes the table and every program library waits for it, so that
# no two targets run the tool at the same time.
add_custom_target(kelvor_text_table DEPENDS ${KELVOR_TEXT_TABLE_OUTPUT})
cmake_language(DEFER CALL add_dependencies kelvor_program_shared kelvor_text_table)
cmake_language(DEFER CALL add_dependencies kelvor_program kelvor_text_table)
cmake_language(DEFER CALL add_dependencies kelvor16_program kelvor_text_table)
