# Installation: the two programs and the media recipe that --demo runs (next
# to them), the man pages, the desktop entry and its icon. PREFIX and DESTDIR
# are honoured (cmake --install, make install).
include(GNUInstallDirs)

install(TARGETS kelvor kelvor16 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/make-media
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kelvor-make-media)

# Both man pages come from one text, with each program's name.
function(kelvor_man_page name other variant)
  set(MAN_NAME ${name})
  string(TOUPPER ${name} MAN_UPPER)
  set(MAN_OTHER ${other})
  set(MAN_VARIANT "${variant}")
  configure_file(${PROJECT_SOURCE_DIR}/man/kelvor.1.in ${CMAKE_BINARY_DIR}/man/${name}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
kelvor_man_page(kelvor kelvor16
  "It is the program for current desktops; its twin\n.BR kelvor16 (1)\nbehaves alike with the file dialogs of the older platform.")
kelvor_man_page(kelvor16 kelvor
  "It is the twin of\n.BR kelvor (1)\nbuilt from the same sources for the older platform: it behaves alike, but has\nits own Open and Save As dialogs instead of the system's file dialog, and no\nHPFS date display.")

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/icons ${CMAKE_BINARY_DIR}/tools/icons)
install(FILES ${PROJECT_SOURCE_DIR}/share/desktop/kelvor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${KELVOR_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The installed tree is checked by a test: install into a temporary DESTDIR,
# run the installed programs, lint the man pages and the desktop entry.
if(KELVOR_TESTS)
  # kelvor --version is checked once the process entry answers it.
  set(KELVOR_HAS_VERSION 0)
  file(GLOB KELVOR_ENTRY_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/os2/entry/*.cpp)
  foreach(entry_file IN LISTS KELVOR_ENTRY_FILES)
    file(READ ${entry_file} KELVOR_ENTRY_TEXT)
    string(FIND "${KELVOR_ENTRY_TEXT}" "\"--version\"" KELVOR_VERSION_AT)
    if(NOT KELVOR_VERSION_AT EQUAL -1)
      set(KELVOR_HAS_VERSION 1)
    endif()
  endforeach()
  add_test(NAME installed_tree
           COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                   KELVOR_FIXTURES=${CMAKE_BINARY_DIR}/fixtures KELVOR_HAS_VERSION=${KELVOR_HAS_VERSION}
                   ${PROJECT_SOURCE_DIR}/tests/install/check-install ${CMAKE_BINARY_DIR})
  set_tests_properties(installed_tree PROPERTIES FIXTURES_REQUIRED media TIMEOUT 300)
endif()

# The fuzz targets: run by libFuzzer in a clang build (KELVOR_FUZZ, make fuzz),
# and replayed over their corpora by the tests of every other build.
include(${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz.cmake)
