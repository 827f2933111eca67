# The replays the test suite runs with the program (see CMakeLists.txt).

# The README's main command, the bundled history and example lines, with every text.
add_replay_golden(default "--info|--debug" "trades.csv|orders.csv|summary.txt|summary.json|texts.txt")

# Refused input: the error names the file, the line and the field.
add_replay_refusal(command_typo "--lines|${replay_fixtures}/typo-lines.txt"
  "typo-lines.txt:3: description: unknown command word \"sellStrat\" at column 18 (did you mean sellStart?)")
add_replay_refusal(unknown_line_type "--lines|${replay_fixtures}/unknown-type-lines.txt"
  "unknown-type-lines.txt:2: type: unknown line type \"trendline\" (expected hline or trend)")
add_replay_refusal(time_backwards "--history|${replay_fixtures}/backwards-history.csv"
  "backwards-history.csv:4: Time: the time goes backwards: 2019.02.15 12:00 is not after 2019.02.15 15:00 on line 3")
add_replay_refusal(malformed_row "--history|${replay_fixtures}/malformed-history.csv"
  "malformed-history.csv:3: expected 7 fields (Date,Time,Open,High,Low,Close,Volume), found 6")
add_replay_refusal(bad_setting "--set|spread=1.5"
  "option --set: spread: not a whole number: \"1.5\"")
add_replay_refusal(trader_setting "--set|max_orders=0"
  "option --set: max_orders: trader setting TL_TS_MAX_ORDERS is 0: a whole number from 1 to 1000 is needed")

# Inputs checked as a tester checks them: the history's name and prices give
# the symbol, the period picks bars, and what the library would read
# otherwise than written is refused or warned about.
add_replay_golden(usdjpy240 "--history|${replay_fixtures}/USDJPY240.csv|--lines|${replay_fixtures}/USDJPY240-lines.txt"
  "trades.csv|summary.txt")
# A genetic search runs its budget of passes and ranks them.
add_replay_says(genetic_search "--sweep|--vary|factor=5:15:1|--vary|stop_loss=100:400:50|--search|genetic|--budget|30|--seed|2"
  "sweep of 30 passes")

# A Monte Carlo of the bundled replay's trades: its percentiles in the summary.
add_replay_says(monte_carlo "--monte-carlo|200|--seed|7"
  "monte carlo final balance (5%, 25%, 50%, 75%, 95%): ")
add_replay_says(usdjpy240_settings "--history|${replay_fixtures}/USDJPY240.csv|--show-settings" "timeframe = H4")
add_replay_refusal(digits_below_prices "--history|${replay_fixtures}/USDJPY240.csv|--set|digits=2"
  "USDJPY240.csv:2: Open: the price \"110.429\" has 3 decimals, more than the 2 digits set by option --set")
add_replay_says(period "--from|2019.03.01|--to|2019.03.29" "502 bars from 2019.03.01 00:00 to 2019.03.29 20:00")
add_replay_refusal(empty_period "--from|2020.01.01"
  "option --from: no bar of ${PROJECT_SOURCE_DIR}/data/EURUSD60.csv lies from 2020.01.01 00:00 on (its bars run from 2019.02.15 14:00 to 2019.09.20 20:00)")
add_replay_refusal(negative_distance "--lines|${replay_fixtures}/negative-distance-lines.txt"
  "negative-distance-lines.txt:3: description: \"-5\" at column 38 after sellSL: a distance must not be negative (did you mean 5?)")
add_replay_refusal(no_lines "--lines|${replay_fixtures}/empty-lines.txt" "empty-lines.txt: the file holds no line")
add_replay_says(word_for_a_distance "--lines|${replay_fixtures}/word-distance-lines.txt"
  "warning: ${replay_fixtures}/word-distance-lines.txt:2: description: \"resistance\" at column 38 after sellSL: not a number, so sellSL takes its default distance")

# Tick data: a bid above its ask is refused with the file and line; the
# models replay the terminal's history files, M1 bars and ticks as the
# bars they make (tests/replay/tick_models_check.py).
add_replay_refusal(bid_above_ask "--model|ticks|--ticks|${replay_fixtures}/bid-above-ask-ticks.csv"
  "bid-above-ask-ticks.csv:4: bid: the bid 1.12541 lies above the ask 1.12538")
add_replay_says(tick_file_daylight_saving
  "--history|${replay_fixtures}/EURUSD60-daylight-saving.csv|--model|ticks|--ticks|${replay_fixtures}/daylight-saving-ticks.csv"
  "daylight-saving-ticks.csv:7: time: the week opens at Sunday 22:00, an hour earlier than the week before (Sunday 23:00)")
if(NOT WIN32 AND TARGET Python3::Interpreter)
  add_test(NAME replay_tick_models
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/tick_models_check.py
                   --replay $<TARGET_FILE:tradelib-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/tick-models)
endif()

# The benchmarks' generated history and lines replay as EURUSD M1 without a
# warning, and the lines lie where the prices cross them.
if(NOT WIN32 AND TARGET Python3::Interpreter)
  add_test(NAME replay_reads_generated_history
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/benchmarks/test_generate_history.py
                   --replay $<TARGET_FILE:tradelib-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/generated-history)
endif()

# Any pass of a grid or of a genetic search replays in full as the sweep ran it.
add_test(NAME replay_sweep_pass
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/sweep/sweep_pass_check.py
                 --replay $<TARGET_FILE:tradelib-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/out-sweep-pass)
if(WIN32)
  set_tests_properties(replay_sweep_pass PROPERTIES DISABLED TRUE)
endif()

# A walk-forward of three windows: out-of-sample trades only, one joined
# account, the same bytes twice, and a page that opens in headless Chromium
# (its screenshot in <build>/.../out-walk-forward/).
if(NOT WIN32)
  find_program(TRADELIB_WALK_CHROMIUM NAMES chromium chromium-browser)
  set(walk_chromium "")
  if(TRADELIB_WALK_CHROMIUM)
    set(walk_chromium --chromium ${TRADELIB_WALK_CHROMIUM})
  endif()
  add_test(NAME replay_walk_forward
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/sweep/walk_forward_check.py
                   --replay $<TARGET_FILE:tradelib-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/out-walk-forward
                   ${walk_chromium})
endif()

# Sweeps: one run, four shards at once through GNU parallel merged, and each
# pass alone give the same results (tests/replay/sweep_shards_check.py); the
# page opens in headless Chromium, a screenshot left in <build>/sweep-browser/.
if(NOT WIN32)
  find_program(TRADELIB_PARALLEL parallel)
  if(TRADELIB_PARALLEL)
    add_test(NAME replay_sweep_shards_merge
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/sweep_shards_check.py
                     --replay $<TARGET_FILE:tradelib-replay> --parallel ${TRADELIB_PARALLEL}
                     --work ${CMAKE_CURRENT_BINARY_DIR}/out-sweep-shards)
  else()
    message(STATUS "tradelib: GNU parallel not found, so the sweep's shard test is left out")
  endif()
  find_program(TRADELIB_SWEEP_CHROMIUM NAMES chromium chromium-browser)
  if(TRADELIB_SWEEP_CHROMIUM)
    add_test(NAME replay_sweep_page_in_browser
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/report/sweep_browser_check.py
                     --chromium ${TRADELIB_SWEEP_CHROMIUM} --replay $<TARGET_FILE:tradelib-replay>
                     --work ${PROJECT_BINARY_DIR}/sweep-browser)
  endif()
endif()

# A replay replayed from the settings.txt or the summary.json it wrote gives
# every output again byte for byte (tests/replay/rerun_check.py).
if(NOT WIN32 AND TARGET Python3::Interpreter)
  add_test(NAME replay_reruns_from_its_settings
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/rerun_check.py
                   --replay $<TARGET_FILE:tradelib-replay> --fixtures ${replay_fixtures}
                   --work ${CMAKE_CURRENT_BINARY_DIR}/out-rerun)
endif()

# A timeframe the history's bars cannot make is refused, named.
add_replay_refusal(finer_timeframe "--set|timeframe=M30"
  "option --set: timeframe: M30 is finer than the history's H1 bars")

# A sweep refuses a setting it does not know before any pass runs.
add_replay_refusal(sweep_unknown_key "--sweep|--sweep-file|${replay_fixtures}/typo-sweep.txt"
  "typo-sweep.txt:3: unknown setting \"stop_los\" (settings: symbol, timeframe,")

# An output folder where a file stands is refused in plain words.
add_replay_refusal(out_onto_a_file "--out|${replay_fixtures}/empty-lines.txt" "empty-lines.txt is a file (give --out a folder)")

# A broker that fails like a real one: a thousand seeded replays of the
# bundled history, each checked on every tick; a seed's outputs the same on
# every run; a plan whose faults never come the same as no plan
# (tests/replay/fault_campaign_check.py).
if(NOT WIN32 AND TARGET Python3::Interpreter)
  add_test(NAME replay_fault_campaign
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/replay/fault_campaign_check.py
                   --replay $<TARGET_FILE:tradelib-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/out-fault-campaign)
endif()


# Money on a yen cross: refused without a conversion, converted with one.
add_replay_refusal(cross_without_conversion
  "--history|${replay_fixtures}/GBPJPY60.csv|--lines|${replay_fixtures}/GBPJPY60-lines.txt"
  "GBPJPY60.csv: the profits of GBPJPY are in JPY, not the account's USD: give --conversion with a USDJPY history")
add_replay_says(cross_with_conversion
  "--history|${replay_fixtures}/GBPJPY60.csv|--lines|${replay_fixtures}/GBPJPY60-lines.txt|--settings|${replay_fixtures}/money-settings.txt|--conversion|${replay_fixtures}/USDJPY60.csv"
  "total net profit: 0.08")
add_replay_says(gold_symbol_file
  "--history|${replay_fixtures}/XAUUSD60.csv|--lines|${replay_fixtures}/XAUUSD60-lines.txt|--settings|${replay_fixtures}/money-settings.txt|--symbol-file|${replay_fixtures}/XAUUSD-symbol.txt"
  "total net profit: -0.20")
# A deposit too small for a lot: opens refused for margin, and a stop-out.
add_replay_says(small_deposit "--set|lots=1|--set|leverage=500|--set|deposit=250"
  "stop-outs (margin calls, opens refused for margin): 1 (")
