# The MQL4 runner (tools/mql4run): the shipped tradelib.mqh and Expert
# Advisor, and the MQL4 scenarios of tests/mql4run, translated into C++ and
# run in the scripted terminal against the 32-bit library: libtradelib.so of
# the m32 build, and tradelib.dll under wine in the Windows build, called
# through __stdcall pointers as the terminal calls it. Only 32-bit targets:
# an MQL4 import passes addresses as 32-bit ints.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  return()
endif()

set(MQL4RUN_DIR ${PROJECT_SOURCE_DIR}/tools/mql4run)
set(MQL4RUN_TRANSLATOR ${MQL4RUN_DIR}/mql4run.py)
set(MQL4RUN_OUT ${PROJECT_BINARY_DIR}/mql4run)
file(GLOB MQL4RUN_RUNTIME_HEADERS CONFIGURE_DEPENDS ${MQL4RUN_DIR}/runtime/*.h)
add_library(mql4run_runtime STATIC ${MQL4RUN_DIR}/runtime/mql_string.cpp ${MQL4RUN_DIR}/runtime/stop.cpp
            ${MQL4RUN_DIR}/runtime/program.cpp ${MQL4RUN_DIR}/runtime/program_files.cpp
            ${MQL4RUN_DIR}/runtime/terminal.cpp ${MQL4RUN_DIR}/runtime/host_main.cpp)
target_include_directories(mql4run_runtime PUBLIC ${MQL4RUN_DIR})
target_link_libraries(mql4run_runtime PUBLIC tradelib_binding)

# mql4run_program(<target> <file.mq4> [WHOLE_ARRAY <value>]): the program
# translated and built with the runtime into bin/<target>.
function(mql4run_program target source)
  cmake_parse_arguments(arg "" "WHOLE_ARRAY" "" ${ARGN})
  set(cpp ${MQL4RUN_OUT}/${target}.cpp)
  file(GLOB includes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mql4/Include/*.mqh ${PROJECT_SOURCE_DIR}/tests/mql4run/*.mqh)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND Python3::Interpreter ${MQL4RUN_TRANSLATOR} ${source} --include ${PROJECT_SOURCE_DIR}/mql4/Include
            --include ${PROJECT_SOURCE_DIR}/tests/mql4run --out ${cpp}
    DEPENDS ${source} ${includes} ${MQL4RUN_TRANSLATOR}
    COMMENT "Translating ${source} for the MQL4 runner")
  add_executable(${target} ${cpp})
  # Warnings stay errors; an MQL4 event handler may leave its parameter unused (OnDeinit's reason).
  target_compile_options(${target} PRIVATE -Wno-unused-parameter)
  target_link_libraries(${target} PRIVATE mql4run_runtime tradelib_flags)
  if(DEFINED arg_WHOLE_ARRAY)
    target_compile_definitions(${target} PRIVATE MQL4RUN_WHOLE_ARRAY=${arg_WHOLE_ARRAY})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MQL4RUN_OUT})
  if(WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
  add_dependencies(${target} tradelib)
endfunction()

# mql4run_test(<name> <program> [ARGS ...] [PASS <regex>]): the program run
# in the scripted terminal with the library's folder as its DLL folder.
function(mql4run_test name program)
  cmake_parse_arguments(arg "" "PASS;FAIL" "ARGS" ${ARGN})
  set(dll_folder $<TARGET_FILE_DIR:tradelib>)
  if(WIN32)
    add_test(NAME mql4run_${name}_under_wine
             COMMAND ${TRADELIB_WINE} $<TARGET_FILE:${program}> --dll-folder ${dll_folder} ${arg_ARGS})
    set(test mql4run_${name}_under_wine)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
  else()
    add_test(NAME mql4run_${name} COMMAND $<TARGET_FILE:${program}> --dll-folder ${dll_folder} ${arg_ARGS})
    set(test mql4run_${name})
  endif()
  if(arg_PASS)
    set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION "${arg_PASS}")
  endif()
  if(arg_FAIL)
    set_tests_properties(${test} PROPERTIES FAIL_REGULAR_EXPRESSION "${arg_FAIL}")
  endif()
endfunction()

set(history ${PROJECT_SOURCE_DIR}/data/EURUSD60.csv)
set(lines ${PROJECT_SOURCE_DIR}/data/EURUSD60-lines.txt)

# The shipped Expert Advisor, unchanged.
mql4run_program(mql4run_trendlines ${PROJECT_SOURCE_DIR}/mql4/Experts/TradelibTrendLines.mq4)

# Over the bundled history its trade list and its order events are the
# replay's, as far as a terminal sees them; no critical error, no failed operation, no broken text.
if(WIN32)
  set(run_prefix ${TRADELIB_WINE})
else()
  set(run_prefix "")
endif()
set(check_trades ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/mql4run/check_ea_trades.py)
set(ea_test mql4run_ea_trades_equal_replay)
if(WIN32)
  set(ea_test ${ea_test}_under_wine)
endif()
add_test(NAME ${ea_test}
         COMMAND ${check_trades} --expected ${PROJECT_SOURCE_DIR}/tests/replay/expected/default/trades.csv
                 --out ${MQL4RUN_OUT}/ea-trades.csv
                 --expected-orders ${PROJECT_SOURCE_DIR}/tests/replay/expected/default/orders.csv
                 --orders-out ${MQL4RUN_OUT}/ea-orders.csv --
                 ${run_prefix} $<TARGET_FILE:mql4run_trendlines> --dll-folder $<TARGET_FILE_DIR:tradelib>
                 --history ${history} --lines ${lines} --quiet init run close-all deinit)
if(WIN32)
  set_tests_properties(${ea_test} PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
endif()

# With the lines file in place of the chart's lines it trades the same:
# the chart then holds other lines (stops only, and a D1 of its own), which
# it must not read, and a change of timeframe mid-run keeps the lines as
# they are (a command cut out of a line stays out).
set(file_test mql4run_ea_file_lines_trades_equal_replay)
if(WIN32)
  set(file_test ${file_test}_under_wine)
endif()
add_test(NAME ${file_test}
         COMMAND ${check_trades} --expected ${PROJECT_SOURCE_DIR}/tests/replay/expected/default/trades.csv
                 --out ${MQL4RUN_OUT}/ea-file-lines-trades.csv --
                 ${run_prefix} $<TARGET_FILE:mql4run_trendlines> --dll-folder $<TARGET_FILE_DIR:tradelib>
                 --history ${history} --lines ${PROJECT_SOURCE_DIR}/tests/replay/fixtures/weekend-lines.txt
                 --files ${PROJECT_SOURCE_DIR}/data --input InpLinesFile=EURUSD60-lines.txt
                 --quiet init bars:1500 reinit:chart run close-all deinit)
if(WIN32)
  set_tests_properties(${file_test} PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
endif()

# Every trend line's price at every bar, as the Expert Advisor reads it off
# the chart (ObjectGetValueByShift), equals the replay's, over lines that
# span weekends and gaps, on H1 and on H4 (the bundled history gathered into
# four-hour bars).
foreach(period IN ITEMS 60 240)
  if(period EQUAL 60)
    set(period_history ${history})
  else()
    set(period_history ${PROJECT_SOURCE_DIR}/tests/replay/fixtures/EURUSD240.csv)
  endif()
  set(prices_test mql4run_ea_line_prices_equal_replay_${period})
  if(WIN32)
    set(prices_test ${prices_test}_under_wine)
  endif()
  add_test(NAME ${prices_test}
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/mql4run/check_line_prices.py
                   --work ${MQL4RUN_OUT}/line-prices-${period} --history ${period_history}
                   --lines ${PROJECT_SOURCE_DIR}/tests/replay/fixtures/weekend-lines.txt --period ${period}
                   --replay ${run_prefix} $<TARGET_FILE:tradelib-replay> --library $<TARGET_FILE:tradelib>
                   --runner ${run_prefix} $<TARGET_FILE:mql4run_trendlines> --dll-folder $<TARGET_FILE_DIR:tradelib>)
  set_tests_properties(${prices_test} PROPERTIES PASS_REGULAR_EXPRESSION "[0-9]+ line prices equal")
  if(WIN32)
    set_tests_properties(${prices_test} PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
  endif()
endforeach()

include(${PROJECT_SOURCE_DIR}/tests/mql4run/scenarios.cmake)
