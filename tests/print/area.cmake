# The print tests send real jobs through a private CUPS scheduler to a local
# IPP printer, and run the real program for the end-to-end print.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/os2_gpi/local_ipp_printer.cpp)
target_include_directories(${target} PRIVATE ${CUPS_INCLUDE_DIR})
target_link_libraries(${target} PRIVATE ${CUPS_LIBRARIES})
add_dependencies(${target} kelvor)
add_dependencies(${target} kelvor16)
