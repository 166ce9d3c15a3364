# The text-table tests read the scrambler's header and search the built program.
target_include_directories(test_resources PRIVATE ${CMAKE_SOURCE_DIR}/tools)
add_dependencies(test_resources kelvor kelvor16)
