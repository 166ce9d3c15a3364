find_package(ZLIB REQUIRED)
target_link_libraries(test_os2_vio PRIVATE ZLIB::ZLIB)
