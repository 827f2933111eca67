# Unit tests (GoogleTest from source, so that every variant, -m32 and the
# Windows cross build included, builds it with its own flags), the export
# table check, the load test of the built library and the stand-in for a
# current terminal.

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
if(NOT EXISTS ${TRADELIB_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found at ${TRADELIB_GTEST_SOURCE}: install the Debian package googletest")
endif()
add_subdirectory(${TRADELIB_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB_RECURSE TRADELIB_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
add_executable(tradelib_tests ${TRADELIB_TEST_SOURCES})
target_link_libraries(tradelib_tests PRIVATE tradelib_core tradelib_binding GTest::gtest_main)
target_include_directories(tradelib_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${TRADELIB_GENERATED})
add_dependencies(tradelib_tests tradelib tradelib_export_list)
target_compile_definitions(tradelib_tests PRIVATE
  TRADELIB_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
  TRADELIB_SHARED_LIBRARY="$<TARGET_FILE:tradelib>")

if(WIN32)
  target_link_options(tradelib_tests PRIVATE -static -static-libgcc -static-libstdc++)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # Debian's wine64 package puts the 64-bit loader beside the 32-bit one, and
    # /usr/bin/wine prefers the 32-bit loader whenever wine32 is installed too.
    find_program(TRADELIB_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
  else()
    find_program(TRADELIB_WINE NAMES wine REQUIRED)
  endif()
  find_program(TRADELIB_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump i686-w64-mingw32-objdump REQUIRED)

  # The terminal's view: load the DLL by name, bind every export by its name.
  add_executable(tradelib_load_test tests/abi/load_test_main.cpp)
  target_link_libraries(tradelib_load_test PRIVATE tradelib_binding)
  target_include_directories(tradelib_load_test PRIVATE ${PROJECT_SOURCE_DIR}/tests ${TRADELIB_GENERATED})
  target_link_options(tradelib_load_test PRIVATE -static -static-libgcc -static-libstdc++)
  add_dependencies(tradelib_load_test tradelib tradelib_export_list)

  add_test(NAME dll_export_table
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:tradelib> -DEXPECTED=${TRADELIB_GENERATED}/exports_windows.txt
                   -DTOOL=${TRADELIB_OBJDUMP} -DKIND=pe -P ${PROJECT_SOURCE_DIR}/cmake/check_exports.cmake)
  # A wine prefix of the build's own, set up once before the tests that use it.
  set(TRADELIB_WINE_ENV "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")
  add_test(NAME wine_prefix COMMAND ${TRADELIB_WINE} wineboot --init)
  add_test(NAME dll_load_under_wine COMMAND ${TRADELIB_WINE} $<TARGET_FILE:tradelib_load_test>
           WORKING_DIRECTORY $<TARGET_FILE_DIR:tradelib>)
  add_test(NAME unit_tests_under_wine COMMAND ${TRADELIB_WINE} $<TARGET_FILE:tradelib_tests> --gtest_brief=1
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_SETUP wine)
  set_tests_properties(dll_load_under_wine unit_tests_under_wine PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}"
                       FIXTURES_REQUIRED wine)
else()
  find_program(TRADELIB_NM NAMES nm REQUIRED)
  add_test(NAME so_export_table
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:tradelib> -DEXPECTED=${TRADELIB_GENERATED}/exports_linux.txt
                   -DTOOL=${TRADELIB_NM} -DKIND=elf -P ${PROJECT_SOURCE_DIR}/cmake/check_exports.cmake)
  add_test(NAME unit_tests COMMAND tradelib_tests --gtest_brief=1)
  # The bridge allocates nothing: beside the unit test that counts operator
  # new at run time, its objects name no allocator at all.
  add_test(NAME bridge_objects_call_no_allocator
           COMMAND ${CMAKE_COMMAND}
                   "-DOBJECTS=$<JOIN:$<FILTER:$<TARGET_OBJECTS:tradelib_objects>,INCLUDE,/src/bridge/>,|>"
                   -DNM=${TRADELIB_NM} -P ${PROJECT_SOURCE_DIR}/cmake/check_no_allocator.cmake)
endif()

# A terminal that loads and frees the library 1,000 times in an empty working
# folder: each cycle finds it really unloaded, no file is left behind and the
# process's memory stays where it was after the first 100 cycles.
add_executable(tradelib_load_cycles tests/abi/load_cycles_main.cpp)
target_link_libraries(tradelib_load_cycles PRIVATE tradelib_binding)
add_dependencies(tradelib_load_cycles tradelib)
if(WIN32)
  target_link_options(tradelib_load_cycles PRIVATE -static -static-libgcc -static-libstdc++)
  add_test(NAME dll_load_cycles_under_wine
           COMMAND ${TRADELIB_WINE} $<TARGET_FILE:tradelib_load_cycles> tradelib.dll load_cycles_work
           WORKING_DIRECTORY $<TARGET_FILE_DIR:tradelib>)
  set_tests_properties(dll_load_cycles_under_wine PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}"
                       FIXTURES_REQUIRED wine)
else()
  add_test(NAME so_load_cycles
           COMMAND tradelib_load_cycles $<TARGET_FILE:tradelib> ${PROJECT_BINARY_DIR}/load_cycles_work)
endif()

# The stand-in for a current terminal.
include(${PROJECT_SOURCE_DIR}/cmake/terminal.cmake)
