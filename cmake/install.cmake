# Installing the library for C and C++ projects:
#   <prefix>/include/tradelib.h
#   <prefix>/lib/libtradelib.so.<version>, its soname link and the link for the linker
#   <prefix>/lib/cmake/tradelib/  find_package(tradelib) gives tradelib::tradelib
#   <prefix>/lib/pkgconfig/tradelib.pc  pkg-config --cflags --libs tradelib
# On Windows the DLL goes to <prefix>/bin and its import library to <prefix>/lib.
#
#   cmake --install build/native --prefix /usr/local

include(CMakePackageConfigHelpers)
set(TRADELIB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tradelib)

install(TARGETS tradelib EXPORT tradelibTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/tradelib.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tradelibTargets NAMESPACE tradelib:: DESTINATION ${TRADELIB_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/tradelibConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/packaging/tradelibConfig.cmake
                              INSTALL_DESTINATION ${TRADELIB_CMAKE_DIR})
# The soname changes with the major version, so only the same major version is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/tradelibConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/tradelibConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/tradelibConfigVersion.cmake
        DESTINATION ${TRADELIB_CMAKE_DIR})

# pkg-config: paths relative to the .pc file, so that the installed tree can move.
file(RELATIVE_PATH tradelib_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" tradelib_pc_to_prefix "${tradelib_pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/tradelib.pc.in ${PROJECT_BINARY_DIR}/packaging/tradelib.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/tradelib.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# A C and a C++ program build against the installed library (find_package and
# pkg-config) and against the checkout as a subproject, on the plain native build.
if(TRADELIB_TESTS AND NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize|-m32")
  add_test(NAME install_and_consume
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
endif()
