# The print tests talk IPP to their own local printer.
target_include_directories(test_os2_gpi PRIVATE ${CUPS_INCLUDE_DIR})
target_link_libraries(test_os2_gpi PRIVATE ${CUPS_LIBRARIES})
