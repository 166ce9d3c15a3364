# The 16-bit build: its library here, and its program for the scripts.
add_dependencies(${target} kelvor16)
