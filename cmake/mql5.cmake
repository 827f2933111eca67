# The MQL5 import header mql5/Include/tradelib.mqh, generated from
# include/tradelib.h with its own template by the same generator as the MQL4
# one, for the 64-bit DLL: addresses are longs. Its checks:
#   mql5_header_committed  mql5/Include/tradelib.mqh is the generated header
#   mql5_header_imports    its import block declares exactly the exports an
#                          Expert Advisor can call, with their MQL5
#                          parameters, and no string anywhere
#   mql5_calls_tradelib    its helpers call library functions and each other
#                          with the declared numbers of arguments
#   mql5_calls_<name>      each Expert Advisor in mql5/Experts does so too
#
# After a change of the header: cmake --build --preset native --target tradelib_mql5_mqh_update

set(TRADELIB_MQL5_MQH_COMMITTED ${PROJECT_SOURCE_DIR}/mql5/Include/tradelib.mqh)
set(TRADELIB_MQL5_MQH ${TRADELIB_GENERATED}/mql5/tradelib.mqh)
set(TRADELIB_MQL5_MQH_TEMPLATE ${PROJECT_SOURCE_DIR}/tools/generate/tradelib_mql5.mqh.in)
add_custom_command(
  OUTPUT ${TRADELIB_MQL5_MQH}
  COMMAND Python3::Interpreter ${TRADELIB_GENERATOR} mqh --language mql5 --header ${TRADELIB_HEADER}
          --template ${TRADELIB_MQL5_MQH_TEMPLATE} --out ${TRADELIB_MQL5_MQH}
  DEPENDS ${TRADELIB_HEADER} ${TRADELIB_MQL5_MQH_TEMPLATE} ${TRADELIB_GENERATOR}
  COMMENT "Generating the MQL5 import header from tradelib.h")
add_custom_target(tradelib_mql5_mqh ALL DEPENDS ${TRADELIB_MQL5_MQH})

add_custom_target(tradelib_mql5_mqh_update
  COMMAND ${CMAKE_COMMAND} -E copy ${TRADELIB_MQL5_MQH} ${TRADELIB_MQL5_MQH_COMMITTED}
  DEPENDS ${TRADELIB_MQL5_MQH}
  COMMENT "Copying the generated tradelib.mqh to mql5/Include")

if(TRADELIB_TESTS)
  set(mql5_check ${Python3_EXECUTABLE} ${TRADELIB_GENERATOR})
  add_test(NAME mql5_header_committed
           COMMAND ${mql5_check} compare --committed ${TRADELIB_MQL5_MQH_COMMITTED} --generated ${TRADELIB_MQL5_MQH}
                   "--hint=Bring it up to date: cmake --build <build dir> --target tradelib_mql5_mqh_update")
  add_test(NAME mql5_header_imports
           COMMAND ${mql5_check} check-imports --language mql5 --header ${TRADELIB_HEADER}
                   --exports ${TRADELIB_GENERATED}/exports_linux.txt --mqh ${TRADELIB_MQL5_MQH_COMMITTED})
  add_test(NAME mql5_calls_tradelib
           COMMAND ${mql5_check} check-calls --language mql5 --header ${TRADELIB_HEADER}
                   --source ${TRADELIB_MQL5_MQH_COMMITTED} --definitions ${TRADELIB_MQL5_MQH_COMMITTED})
  # Each Expert Advisor in mql5/Experts calls the library and the header's helpers as declared.
  file(GLOB mql5_experts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/mql5/Experts/*.mq5)
  foreach(expert IN LISTS mql5_experts)
    get_filename_component(expert_name ${expert} NAME_WE)
    add_test(NAME mql5_calls_${expert_name}
             COMMAND ${mql5_check} check-calls --language mql5 --header ${TRADELIB_HEADER} --source ${expert}
                     --definitions ${TRADELIB_MQL5_MQH_COMMITTED})
  endforeach()
  # The MQL4 Expert Advisor is no MQL5 program: its order pool and MarketInfo are named.
  add_test(NAME mql5_calls_check_names_mql4_functions
           COMMAND ${mql5_check} check-calls --language mql5 --header ${TRADELIB_HEADER}
                   --source ${PROJECT_SOURCE_DIR}/mql4/Experts/TradelibTrendLines.mq4 --definitions ${TRADELIB_MQL5_MQH_COMMITTED})
  set_tests_properties(mql5_calls_check_names_mql4_functions PROPERTIES PASS_REGULAR_EXPRESSION
    "error: MarketInfo is neither declared in [^\n]*nor a known MQL5 function.*error: OrderClose is neither declared in [^\n]*nor a known MQL5 function")
  # An MQL4 header, whose addresses are ints, is no MQL5 header.
  add_test(NAME mql5_imports_check_refuses_int_addresses
           COMMAND ${mql5_check} check-imports --language mql5 --header ${TRADELIB_HEADER}
                   --exports ${TRADELIB_GENERATED}/exports_linux.txt --mqh ${PROJECT_SOURCE_DIR}/mql4/Include/tradelib.mqh)
  set_tests_properties(mql5_imports_check_refuses_int_addresses PROPERTIES PASS_REGULAR_EXPRESSION
    "error: getCmdStr imported with the result int, the header gives long.*error: bridgeTextLength argument 1 imported as .int address., the header gives .long address.")
endif()
