# The example Expert Advisor's way of carrying out the trader, run on the
# bundled history (tests/terminal/ea_run_main.cpp): natively against
# libtradelib.so and, in the Windows build, against tradelib.dll under wine.
# Its trade list and summary must equal the replay's expected ones byte for
# byte: the same lines and history give the same orders.

add_executable(tradelib_ea_run ${PROJECT_SOURCE_DIR}/tests/terminal/ea_run_main.cpp)
target_link_libraries(tradelib_ea_run PRIVATE tradelib_replay_core)
set_target_properties(tradelib_ea_run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_dependencies(tradelib_ea_run tradelib)
set(ea_run_args -DHISTORY=${PROJECT_SOURCE_DIR}/data/EURUSD60.csv -DLINES=${PROJECT_SOURCE_DIR}/data/EURUSD60-lines.txt
    -DEXPECTED=${PROJECT_SOURCE_DIR}/tests/replay/expected/default -DOUT=${PROJECT_BINARY_DIR}/ea-run)
if(WIN32)
  target_link_options(tradelib_ea_run PRIVATE -static -static-libgcc -static-libstdc++)
  add_test(NAME ea_run_equals_replay_under_wine
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tradelib_ea_run> -DWINE=${TRADELIB_WINE} -DLIBRARY=tradelib.dll
                   ${ea_run_args} -P ${PROJECT_SOURCE_DIR}/tests/terminal/check_ea_run.cmake
           WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(ea_run_equals_replay_under_wine PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}"
                       FIXTURES_REQUIRED wine)
else()
  add_test(NAME ea_run_equals_replay
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tradelib_ea_run> -DLIBRARY=$<TARGET_FILE:tradelib>
                   ${ea_run_args} -P ${PROJECT_SOURCE_DIR}/tests/terminal/check_ea_run.cmake)
endif()
