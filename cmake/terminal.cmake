# The stand-in for a current terminal (tests/terminal): a program that loads
# the built library by name, binds every function of the MQL4 import block by
# its exported name with the types of generated/mql4_imports.inc, and walks
# the road of one bar through the bridge. Beside it the scripted terminal of
# the trader: the same binding, playing the terminal and the broker through
# scripts of ticks (fills, requotes, refused closes, gaps, partial closes)
# and checking the trader's actions, the book and the lines after each step.
# Both run natively against libtradelib.so and, in the Windows build,
# against tradelib.dll under wine. On 32-bit Linux they also run under
# AddressSanitizer and UndefinedBehaviorSanitizer against a sanitized copy
# of the library, when the toolchain has the 32-bit sanitizer runtimes.

set(TRADELIB_STANDIN_SOURCES ${PROJECT_SOURCE_DIR}/tests/terminal/terminal_standin_main.cpp)
set(TRADELIB_TRADER_SCRIPT_SOURCES ${PROJECT_SOURCE_DIR}/tests/terminal/trader_script_main.cpp
                                   ${PROJECT_SOURCE_DIR}/tests/terminal/trader_terminal.cpp)

# A terminal program `target` (file name `name`) from the sources that
# follow, in `directory` beside the library it loads; it binds the library
# with the loader the replay and the load tests use.
function(tl_add_terminal_program target name directory)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE tradelib_binding)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${TRADELIB_GENERATED})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${directory})
  add_dependencies(${target} tradelib_mql4_imports)
  if(WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()

set(tl_terminal_programs terminal_standin trader_script)
tl_add_terminal_program(terminal_standin terminal_standin ${PROJECT_BINARY_DIR} ${TRADELIB_STANDIN_SOURCES})
tl_add_terminal_program(trader_script trader_script ${PROJECT_BINARY_DIR} ${TRADELIB_TRADER_SCRIPT_SOURCES})
foreach(program IN LISTS tl_terminal_programs)
  add_dependencies(${program} tradelib)
  if(WIN32)
    add_test(NAME ${program}_under_wine COMMAND ${TRADELIB_WINE} $<TARGET_FILE:${program}>
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${program}_under_wine PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
  else()
    add_test(NAME ${program} COMMAND ${program})
  endif()
endforeach()
if(WIN32)
  return()
endif()

if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()
include(CheckCXXSourceRuns)
set(tl_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=address,undefined")
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
check_cxx_source_runs("#include <vector>\nint main() { std::vector<int> v(3); return v[2]; }" TRADELIB_HAVE_SANITIZERS)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT TRADELIB_HAVE_SANITIZERS)
  message(STATUS "No 32-bit sanitizer runtimes (Debian lib32asan8, lib32ubsan1): the sanitized terminal programs are left out")
  return()
endif()

# The library once more, sanitized, in asan/ with the terminal programs beside it.
add_library(tradelib_sanitized SHARED ${PROJECT_SOURCE_DIR}/src/frame/lifecycle.cpp ${TRADELIB_SOURCES})
target_link_libraries(tradelib_sanitized PRIVATE tradelib_flags tradelib_internals)
target_compile_options(tradelib_sanitized PRIVATE ${tl_sanitizers} -fvisibility=hidden -fvisibility-inlines-hidden)
target_link_options(tradelib_sanitized PRIVATE ${tl_sanitizers} -Wl,--version-script=${TRADELIB_GENERATED}/tradelib.map
                    -Wl,--no-undefined)
set_property(TARGET tradelib_sanitized APPEND PROPERTY LINK_DEPENDS ${TRADELIB_GENERATED}/tradelib.map)
set_target_properties(tradelib_sanitized PROPERTIES OUTPUT_NAME tradelib LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/asan)
add_dependencies(tradelib_sanitized tradelib_export_list)

tl_add_terminal_program(terminal_standin_sanitized terminal_standin ${PROJECT_BINARY_DIR}/asan
                        ${TRADELIB_STANDIN_SOURCES})
tl_add_terminal_program(trader_script_sanitized trader_script ${PROJECT_BINARY_DIR}/asan
                        ${TRADELIB_TRADER_SCRIPT_SOURCES})
foreach(program IN LISTS tl_terminal_programs)
  target_compile_options(${program}_sanitized PRIVATE ${tl_sanitizers})
  target_link_options(${program}_sanitized PRIVATE ${tl_sanitizers})
  add_dependencies(${program}_sanitized tradelib_sanitized)
  add_test(NAME ${program}_sanitized COMMAND ${program}_sanitized)
  set_tests_properties(${program}_sanitized PROPERTIES ENVIRONMENT
                       "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
