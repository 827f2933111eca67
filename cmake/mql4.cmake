# The MQL4 import header tradelib.mqh, generated from include/tradelib.h into
# the build's generated/ folder, and the checks of the MQL4 files:
#   mql4_header_committed  mql4/Include/tradelib.mqh is the generated header
#   mql4_header_imports    its import block declares exactly the exports an
#                          Expert Advisor can call, with their argument counts
#   mql4_calls_<name>      each Expert Advisor in mql4/Experts calls library
#                          functions with the declared numbers of arguments
# and two checks that these checks name the faults they find.
#
# After a change of the header: cmake --build --preset native --target tradelib_mqh_update

set(TRADELIB_MQH_COMMITTED ${PROJECT_SOURCE_DIR}/mql4/Include/tradelib.mqh)
set(TRADELIB_MQH ${TRADELIB_GENERATED}/tradelib.mqh)
set(TRADELIB_MQH_TEMPLATE ${PROJECT_SOURCE_DIR}/cmake/tradelib.mqh.in)
add_custom_command(
  OUTPUT ${TRADELIB_MQH}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TRADELIB_GENERATED}
  COMMAND ${CMAKE_COMMAND} -DHEADER=${TRADELIB_HEADER} -DTEMPLATE=${TRADELIB_MQH_TEMPLATE} -DOUT=${TRADELIB_MQH}
          -P ${PROJECT_SOURCE_DIR}/cmake/mql4_header.cmake
  DEPENDS ${TRADELIB_HEADER} ${TRADELIB_MQH_TEMPLATE} ${PROJECT_SOURCE_DIR}/cmake/mql4_header.cmake
          ${PROJECT_SOURCE_DIR}/cmake/mql4_common.cmake ${PROJECT_SOURCE_DIR}/cmake/write_if_changed.cmake
  COMMENT "Generating the MQL4 import header from tradelib.h")
add_custom_target(tradelib_mqh ALL DEPENDS ${TRADELIB_MQH})

add_custom_target(tradelib_mqh_update
  COMMAND ${CMAKE_COMMAND} -E copy ${TRADELIB_MQH} ${TRADELIB_MQH_COMMITTED}
  DEPENDS ${TRADELIB_MQH}
  COMMENT "Copying the generated tradelib.mqh to mql4/Include")

if(TRADELIB_TESTS)
  set(mql4_scripts ${PROJECT_SOURCE_DIR}/cmake)
  set(mql4_fixtures ${PROJECT_SOURCE_DIR}/tests/mql4/fixtures)

  add_test(NAME mql4_header_committed
           COMMAND ${CMAKE_COMMAND} -DCOMMITTED=${TRADELIB_MQH_COMMITTED} -DGENERATED=${TRADELIB_MQH}
                   "-DHINT=Bring it up to date: cmake --build <build dir> --target tradelib_mqh_update"
                   -P ${mql4_scripts}/mql4_compare.cmake)
  add_test(NAME mql4_header_imports
           COMMAND ${CMAKE_COMMAND} -DHEADER=${TRADELIB_HEADER} -DEXPORTS=${TRADELIB_GENERATED}/exports_linux.txt
                   -DMQH=${TRADELIB_MQH_COMMITTED} -P ${mql4_scripts}/mql4_imports.cmake)

  file(GLOB mql4_experts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mql4/Experts/*.mq4)
  foreach(expert IN LISTS mql4_experts)
    get_filename_component(expert_name ${expert} NAME_WE)
    add_test(NAME mql4_calls_${expert_name}
             COMMAND ${CMAKE_COMMAND} -DHEADER=${TRADELIB_HEADER} -DSOURCE=${expert}
                     -DDEFINITIONS=${TRADELIB_MQH_COMMITTED} -P ${mql4_scripts}/mql4_calls.cmake)
  endforeach()

  # The checks name what they find: the file, the line and the function.
  add_test(NAME mql4_calls_check_names_faults
           COMMAND ${CMAKE_COMMAND} -DHEADER=${TRADELIB_HEADER} -DSOURCE=${mql4_fixtures}/faulty_calls.mq4
                   -P ${mql4_scripts}/mql4_calls.cmake)
  set_tests_properties(mql4_calls_check_names_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "faulty_calls\\.mq4:10: error: _TR_getSL called with 4 arguments, declared with 5.*faulty_calls\\.mq4:12: error: getCmdStr called with 2 arguments, declared with 1.*faulty_calls\\.mq4:13: error: printToIntBufferAndClear is declared for C\\+\\+ callers only.*faulty_calls\\.mq4:14: error: getMarketAks is neither declared.*4 faulty calls")
  add_test(NAME mql4_compare_names_the_line
           COMMAND ${CMAKE_COMMAND} -DCOMMITTED=${mql4_fixtures}/compare_committed.txt
                   -DGENERATED=${mql4_fixtures}/compare_generated.txt -P ${mql4_scripts}/mql4_compare.cmake)
  set_tests_properties(mql4_compare_names_the_line PROPERTIES PASS_REGULAR_EXPRESSION
    "compare_committed\\.txt:3: error: differs from the generated [^\n]*compare_generated\\.txt\n  committed: 'third \\[1\\].'\n  generated: '3rd'")
endif()
