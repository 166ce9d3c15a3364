# The end-to-end run: a small PM program of our own, driven by a script.
add_executable(automation_demo_program ${CMAKE_CURRENT_LIST_DIR}/demo_program/demo_program.cpp)
target_link_libraries(automation_demo_program PRIVATE kelvor_os2_entry)
add_dependencies(test_os2_automation automation_demo_program)
target_compile_definitions(test_os2_automation PRIVATE
  KVR_AUTOMATION_DEMO_PROGRAM="$<TARGET_FILE:automation_demo_program>")
