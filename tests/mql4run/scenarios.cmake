# The MQL4 scenarios of tests/mql4run, run by the MQL4 runner (cmake/mql4run.cmake).

# The helpers and wrappers, with WHOLE_ARRAY as each value the reference gives it.
foreach(whole_array IN ITEMS 0 -1)
  string(REPLACE "-" "minus" suffix "whole_array_${whole_array}")
  mql4run_program(mql4run_helpers_${suffix} ${CMAKE_CURRENT_LIST_DIR}/HelperScenarios.mq4 WHOLE_ARRAY ${whole_array})
  mql4run_test(helpers_${suffix} mql4run_helpers_${suffix} ARGS init deinit PASS "scenario: [0-9]+ checks, 0 failed")
endforeach()

# An index past an array stops the program, naming the array and the function.
mql4run_program(mql4run_out_of_range ${CMAKE_CURRENT_LIST_DIR}/OutOfRange.mq4)
mql4run_test(out_of_range mql4run_out_of_range ARGS init
             PASS "before: 0\ncritical error 4002: array out of range: 'g_values\\[3\\]' of 3 elements in function 'Past'")

# A re-init keeps the globals (with new inputs), a restart loses them; terminal global variables stay.
mql4run_program(mql4run_lifecycle ${CMAKE_CURRENT_LIST_DIR}/Lifecycle.mq4)
mql4run_test(lifecycle mql4run_lifecycle ARGS init reinit:chart reinit:inputs:InpStep=10 restart deinit
             PASS "init: globals 1, terminal 1, reason 0\ndeinit: reason 3\ninit: globals 2, terminal 2, reason 3\ndeinit: reason 5\ninit: globals 12, terminal 3, reason 5\ndeinit: reason 9\ninit: globals 10, terminal 4, reason 0\ndeinit: reason 1")

# The Expert Advisor where the terminal refuses DLL calls, and beside a DLL of another release.
set(ea_history --history ${history} --lines ${lines})
mql4run_test(ea_dlls_not_allowed mql4run_trendlines ARGS ${ea_history} --no-dlls init
             PASS "Allow DLL imports for this Expert Advisor[^\n]*\ninitialization failed \\(1\\)")
add_library(mql4run_other_version SHARED ${CMAKE_CURRENT_LIST_DIR}/other_version.cpp)
target_link_libraries(mql4run_other_version PRIVATE tradelib_flags)
# Named as the terminal looks for it: tradelib.dll, or libtradelib.so for the m32 runner.
if(WIN32)
  set(other_prefix "")
else()
  set(other_prefix lib)
endif()
set_target_properties(mql4run_other_version PROPERTIES OUTPUT_NAME tradelib PREFIX "${other_prefix}"
                      LIBRARY_OUTPUT_DIRECTORY ${MQL4RUN_OUT}/other-version RUNTIME_OUTPUT_DIRECTORY ${MQL4RUN_OUT}/other-version)
if(WIN32)
  target_link_options(mql4run_other_version PRIVATE -Wl,--kill-at -static-libgcc)
endif()
add_dependencies(mql4run_trendlines mql4run_other_version)
if(WIN32)
  set(other_test mql4run_ea_other_version_under_wine)
  add_test(NAME ${other_test} COMMAND ${TRADELIB_WINE} $<TARGET_FILE:mql4run_trendlines>
           --dll-folder ${MQL4RUN_OUT}/other-version ${ea_history} init)
  set_tests_properties(${other_test} PROPERTIES ENVIRONMENT "${TRADELIB_WINE_ENV}" FIXTURES_REQUIRED wine)
else()
  set(other_test mql4run_ea_other_version)
  add_test(NAME ${other_test} COMMAND $<TARGET_FILE:mql4run_trendlines> --dll-folder ${MQL4RUN_OUT}/other-version
           ${ea_history} init)
endif()
set_tests_properties(${other_test} PROPERTIES PASS_REGULAR_EXPRESSION
  "tradelib.dll is version 1.00824, this Expert Advisor expects 1.00825[^\n]*\ninitialization failed \\(1\\)")

# The Expert Advisor restarted with orders open, after a timeframe change
# mid-trade, and with lines edited by hand while orders are open: it books
# what is open and trades on with no critical error and no failed operation.
set(ea_clean "terminal: [1-9][0-9]* open orders.*mql4run: [0-9]+ ticks, [0-9]+ orders opened, [0-9]+ closes, 0 open, 0 failed operations, 0 U\\+FFFD in the journal\n")
mql4run_test(ea_restart_with_orders_open mql4run_trendlines ARGS ${ea_history} --quiet init bars:260 status restart run close-all deinit
             PASS "${ea_clean}"
             FAIL "critical error")
mql4run_test(ea_timeframe_change mql4run_trendlines ARGS ${ea_history} --quiet init bars:260 status reinit:chart run close-all deinit
             PASS "${ea_clean}"
             FAIL "critical error")
mql4run_test(ea_lines_edited_by_hand mql4run_trendlines
             ARGS ${ea_history} --quiet init bars:260 status move:R1400:1.14100 "describe:S1220:sellStart 5, 30  sellSL 40"
                  rename:T1300:T1300b delete:S1050 "hline:HÜ:1.1250:buyStart 5  buySL 30" run close-all deinit
             PASS "${ea_clean}"
             FAIL "critical error")

# What the terminal and the trader's hands change behind the Expert Advisor's
# back comes into its book: the rest of a partial close by hand (its comment
# changed by the server) keeps the order's state, a stop moved by hand is
# taken, a restart gives each order back the state kept in terminal global
# variables, and with trading not allowed nothing is sent and it is said once.
mql4run_test(ea_partial_close_by_hand mql4run_trendlines
             ARGS ${ea_history} init bars:1000 close-part:comment-changed bars:1
             PASS "adopted BUY #12: 0.05 lots, the rest of #11 \\(first ticket #11, starting lots 0.10, level 0\\)"
             FAIL "critical error|failed, error|error 4109")
mql4run_test(ea_stop_moved_by_hand mql4run_trendlines ARGS ${ea_history} init bars:1500 stop-loss:1.13 bars:1
             PASS "SELL #16: stop loss 1.13000 from the terminal, was 1.12500"
             FAIL "critical error|failed, error|error 4109")
mql4run_test(ea_restart_keeps_order_state mql4run_trendlines ARGS ${ea_history} init bars:260 restart bars:2
             PASS "adopted SELL #3: [^\n]*\n.* 0\\. SELL +#3 EURUSD@1\\.13860 [^\n]*lots=0\\.05 \\(0\\.10\\) \\| magic=0 \\| tpIndex=1"
             FAIL "critical error|failed, error|error 4109")
mql4run_test(ea_trading_not_allowed mql4run_trendlines ARGS ${ea_history} --no-trade init bars:400 deinit
             PASS "Trading is not allowed \\(Allow live trading is off, or the trade context is busy\\): no order is sent"
             FAIL "critical error|failed, error|error 4109")

# Timeouts the server carried out all the same: the Expert Advisor reconciles
# at once, so an open is booked and never sent twice (as many orders as
# without the fault), and the rest of a partial close comes in with the
# order's state and is not closed again.
mql4run_test(ea_open_timeout_applied mql4run_trendlines
             ARGS ${ea_history} --quiet --fault-applied OrderSend:-1:128:1 init run close-all deinit
             PASS "mql4run: 14908 ticks, 31 orders opened, 44 closes, 0 open, 1 failed operations"
             FAIL "critical error")
mql4run_test(ea_close_timeout_applied mql4run_trendlines
             ARGS ${ea_history} --fault-applied OrderClose:-1:128:1 init run close-all deinit
             PASS "may have been carried out: not asked for again on this bar\n.*adopted SELL #3: 0.05 lots, the rest of #2 \\(first ticket #2, starting lots 0.10, level 0\\)"
             FAIL "critical error")

# Lines from a lines file in place of the chart's: a fault names the file,
# its line and the field, and the Expert Advisor does not start.
function(ea_lines_file_fault name message)
  mql4run_test(ea_lines_file_${name} mql4run_trendlines
               ARGS --history ${history} --files ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lines --input InpLinesFile=${name}.txt init
               PASS "${message}[^\n]*\ninitialization failed \\(1\\)"
               FAIL "critical error")
endfunction()
ea_lines_file_fault(repeated-name "repeated-name.txt:4: name: \"R1\" is used already on line 3")
ea_lines_file_fault(no-such-day "no-such-day.txt:2: time1: expected a date YYYY.MM.DD from 1970 to 2037, found \"2019.02.30\"")
ea_lines_file_fault(not-a-price "not-a-price.txt:1: price: not a number: \"1.1300x\"")
ea_lines_file_fault(missing "missing.txt: the lines file cannot be opened \\(error 5004\\)")
