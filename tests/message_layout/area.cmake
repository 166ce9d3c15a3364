# The box layout is checked against what the layer's controls show: their
# widgets and fonts.
target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
