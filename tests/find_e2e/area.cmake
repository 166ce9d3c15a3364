# The scripts run the real program: build it with the test.
add_dependencies(${target} kelvor)
add_dependencies(${target} kelvor16)
