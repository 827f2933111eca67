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
