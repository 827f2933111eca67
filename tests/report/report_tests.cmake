# The report in a real browser: Debian's chromium, headless, opens the
# report.html of the default replay and that of a synthetic history of 3.7
# million bars, and checks what they show (browser_check.py); the
# screenshots are left in <build>/report-browser/. Only where chromium is
# found (scripts/test-all.sh installs it for the native preset).
find_program(TRADELIB_CHROMIUM NAMES chromium chromium-browser)
if(NOT TRADELIB_CHROMIUM)
  message(STATUS "tradelib: chromium not found, so the report's browser tests are left out")
  return()
endif()

add_executable(tradelib_report_sample ${PROJECT_SOURCE_DIR}/tests/report/report_sample.cpp)
target_link_libraries(tradelib_report_sample PRIVATE tradelib_replay_core tradelib_core)
target_include_directories(tradelib_report_sample PRIVATE ${PROJECT_SOURCE_DIR}/tests)

set(report_check ${PROJECT_SOURCE_DIR}/tests/report/browser_check.py)
set(report_work ${PROJECT_BINARY_DIR}/report-browser)
add_test(NAME report_default_in_browser
         COMMAND Python3::Interpreter ${report_check} --chromium ${TRADELIB_CHROMIUM} --work ${report_work}
                 --replay $<TARGET_FILE:tradelib-replay>)
# A tick model's statistics (the model's name, a modelling quality of n/a) among the others.
add_test(NAME report_tick_model_in_browser
         COMMAND Python3::Interpreter ${report_check} --chromium ${TRADELIB_CHROMIUM} --work ${PROJECT_BINARY_DIR}/report-browser-open-prices
                 --replay $<TARGET_FILE:tradelib-replay> --replay-arg=--model --replay-arg=open-prices)
# A Monte Carlo's percentiles drawn as a chart of its four figures.
add_test(NAME report_monte_carlo_in_browser
         COMMAND Python3::Interpreter ${report_check} --chromium ${TRADELIB_CHROMIUM} --work ${PROJECT_BINARY_DIR}/report-browser-monte-carlo
                 --replay $<TARGET_FILE:tradelib-replay> --replay-arg=--monte-carlo --replay-arg=300 --replay-arg=--seed --replay-arg=2)
add_test(NAME report_long_history_in_browser
         COMMAND Python3::Interpreter ${report_check} --chromium ${TRADELIB_CHROMIUM} --work ${report_work}
                 --sample $<TARGET_FILE:tradelib_report_sample> 3700000 200)
# One at a time: run side by side, one of them now and then found the page not ready.
set_tests_properties(report_default_in_browser report_tick_model_in_browser report_monte_carlo_in_browser
                     report_long_history_in_browser
                     PROPERTIES RESOURCE_LOCK report_browser)
