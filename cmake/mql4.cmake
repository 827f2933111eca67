# The MQL4 import header tradelib.mqh, generated from include/tradelib.h into
# the build's generated/ folder by tools/generate/tradelib_gen.py, and the
# checks of the MQL4 files:
#   mql4_header_committed  mql4/Include/tradelib.mqh is the generated header
#   mql4_header_imports    its import block declares exactly the exports an
#                          Expert Advisor can call, with their parameters,
#                          and no string anywhere
#   mql4_calls_<name>      each Expert Advisor in mql4/Experts, and the
#                          header's own helpers, call library functions and
#                          helpers with the declared numbers of arguments
#   generator_unit_tests   the generator's own tests
# and checks that these checks name the faults they find.
#
# After a change of the header: cmake --build --preset native --target tradelib_mqh_update

set(TRADELIB_MQH_COMMITTED ${PROJECT_SOURCE_DIR}/mql4/Include/tradelib.mqh)
set(TRADELIB_MQH ${TRADELIB_GENERATED}/tradelib.mqh)
set(TRADELIB_MQH_TEMPLATE ${PROJECT_SOURCE_DIR}/tools/generate/tradelib.mqh.in)
add_custom_command(
  OUTPUT ${TRADELIB_MQH}
  COMMAND Python3::Interpreter ${TRADELIB_GENERATOR} mqh --header ${TRADELIB_HEADER}
          --template ${TRADELIB_MQH_TEMPLATE} --out ${TRADELIB_MQH}
  DEPENDS ${TRADELIB_HEADER} ${TRADELIB_MQH_TEMPLATE} ${TRADELIB_GENERATOR}
  COMMENT "Generating the MQL4 import header from tradelib.h")
add_custom_target(tradelib_mqh ALL DEPENDS ${TRADELIB_MQH})

add_custom_target(tradelib_mqh_update
  COMMAND ${CMAKE_COMMAND} -E copy ${TRADELIB_MQH} ${TRADELIB_MQH_COMMITTED}
  DEPENDS ${TRADELIB_MQH}
  COMMENT "Copying the generated tradelib.mqh to mql4/Include")

if(TRADELIB_TESTS)
  set(mql4_check ${Python3_EXECUTABLE} ${TRADELIB_GENERATOR})
  set(mql4_fixtures ${PROJECT_SOURCE_DIR}/tests/mql4/fixtures)

  add_test(NAME generator_unit_tests
           COMMAND ${Python3_EXECUTABLE} -m unittest discover -s ${PROJECT_SOURCE_DIR}/tools/generate -p "test_*.py")
  set_tests_properties(generator_unit_tests PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

  add_test(NAME mql4_header_committed
           COMMAND ${mql4_check} compare --committed ${TRADELIB_MQH_COMMITTED} --generated ${TRADELIB_MQH}
                   "--hint=Bring it up to date: cmake --build <build dir> --target tradelib_mqh_update")
  add_test(NAME mql4_header_imports
           COMMAND ${mql4_check} check-imports --header ${TRADELIB_HEADER}
                   --exports ${TRADELIB_GENERATED}/exports_linux.txt --mqh ${TRADELIB_MQH_COMMITTED})

  file(GLOB mql4_experts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mql4/Experts/*.mq4)
  foreach(expert IN LISTS mql4_experts ITEMS ${TRADELIB_MQH_COMMITTED})
    get_filename_component(expert_name ${expert} NAME_WE)
    add_test(NAME mql4_calls_${expert_name}
             COMMAND ${mql4_check} check-calls --header ${TRADELIB_HEADER} --source ${expert}
                     --definitions ${TRADELIB_MQH_COMMITTED})
  endforeach()

  # The checks name what they find: the file, the line and the function.
  add_test(NAME mql4_calls_check_names_faults
           COMMAND ${mql4_check} check-calls --header ${TRADELIB_HEADER} --source ${mql4_fixtures}/faulty_calls.mq4
                   --definitions ${TRADELIB_MQH_COMMITTED})
  set_tests_properties(mql4_calls_check_names_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "faulty_calls\\.mq4:12: error: _TR_getSL called with 4 arguments, declared with 5.*faulty_calls\\.mq4:14: error: getCmdStr called with 2 arguments, declared with 1.*faulty_calls\\.mq4:15: error: printToIntBufferAndClear is declared for C\\+\\+ callers only.*faulty_calls\\.mq4:16: error: getMarketAks is neither declared.*faulty_calls\\.mq4:19: error: libInit gets the string \"1\\.00825\" as argument 1.*faulty_calls\\.mq4:20: error: tl_libInit called with 2 arguments, defined with 1 at [^\n]*tradelib\\.mqh:[0-9]+.*faulty_calls\\.mq4:21: error: TlSymbolsSet called with 2 arguments, defined with 3.*faulty_calls\\.mq4:22: error: removeOrderAt gets the string g_names as argument 3.*faulty_calls\\.mq4:23: error: getCmdStr gives the address of its text, which Print would show.*faulty_calls\\.mq4: error: 9 faulty calls")
  add_test(NAME mql4_imports_check_names_faults
           COMMAND ${mql4_check} check-imports --header ${mql4_fixtures}/string_imports.h
                   --mqh ${mql4_fixtures}/string_imports.mqh)
  set_tests_properties(mql4_imports_check_names_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "string_imports\\.mqh:5: error: string in the tradelib\\.dll import block[^\n]*takesText\\(string text\\).*string_imports\\.mqh:6: error: string in the tradelib\\.dll import block[^\n]*string givesText.*string_imports\\.mqh:7: error: string in the tradelib\\.dll import block[^\n]*string &strings\\[\\].*string_imports\\.mqh: error: 3 faults in the import block")
  add_test(NAME mql4_compare_names_the_line
           COMMAND ${mql4_check} compare --committed ${mql4_fixtures}/compare_committed.txt
                   --generated ${mql4_fixtures}/compare_generated.txt)
  set_tests_properties(mql4_compare_names_the_line PROPERTIES PASS_REGULAR_EXPRESSION
    "compare_committed\\.txt:3: error: differs from the generated [^\n]*compare_generated\\.txt\n  committed: 'third \\[1\\].'\n  generated: '3rd'")
endif()
