# The 16-bit build's own file dialogs are in kelvor16_program only: this area
# links that library in place of kelvor_program.
set_property(TARGET ${target} PROPERTY LINK_LIBRARIES
             kelvor16_program GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
# The scripts run the real kelvor16.
add_dependencies(${target} kelvor16)
