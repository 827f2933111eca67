# The release package for traders, laid out for a terminal's data folder
# (File > Open Data Folder) and built with the DLL. The 32-bit DLL makes
# tradelib-<version>-mql4.zip for MetaTrader 4:
#   MQL4/Libraries/tradelib.dll
#   MQL4/Include/tradelib.mqh
#   MQL4/Experts/TradelibTrendLines.mq4
#   tradelib-README.md, tradelib-mql4.md, tradelib-trader.md, tradelib-LICENSE.txt, tradelib-CHANGELOG.md
# the 64-bit DLL tradelib-<version>-mql5.zip for MetaTrader 5:
#   MQL5/Libraries/tradelib.dll
#   MQL5/Include/tradelib.mqh
#   MQL5/Experts/TradelibTrendLines.mq5
#   tradelib-README.md, tradelib-mql5.md, tradelib-trader.md, tradelib-LICENSE.txt, tradelib-CHANGELOG.md,
#   and tradelib-mql4.md, which the MQL5 guide builds on (arrays, helpers, command words)
# The documents carry the library's name so that they never overwrite a file of
# another product in the data folder.
#
#   cmake --build --preset mingw --target tradelib_release     (or --preset mingw64)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(release_terminal mql5)
  set(release_experts TradelibTrendLines.mq5)
else()
  set(release_terminal mql4)
  set(release_experts TradelibTrendLines.mq4)
endif()
string(TOUPPER ${release_terminal} release_folder)
set(TRADELIB_RELEASE_NAME tradelib-${TRADELIB_VERSION}-${release_terminal})
set(TRADELIB_RELEASE_ZIP ${PROJECT_BINARY_DIR}/${TRADELIB_RELEASE_NAME}.zip)
set(release_stage ${PROJECT_BINARY_DIR}/release/${TRADELIB_RELEASE_NAME})
set(release_guide ${PROJECT_SOURCE_DIR}/docs/${release_terminal}.md)
# Each document and its name in the package.
set(release_documents README.md tradelib-README.md docs/${release_terminal}.md tradelib-${release_terminal}.md
    docs/trader.md tradelib-trader.md LICENSE tradelib-LICENSE.txt CHANGELOG.md tradelib-CHANGELOG.md)
if(release_terminal STREQUAL "mql5")
  list(APPEND release_documents docs/mql4.md tradelib-mql4.md)
endif()

set(release_sources ${PROJECT_SOURCE_DIR}/${release_terminal}/Include/tradelib.mqh)
set(release_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_stage}/${release_folder}/Libraries
          ${release_stage}/${release_folder}/Include
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tradelib> ${release_stage}/${release_folder}/Libraries/tradelib.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${release_terminal}/Include/tradelib.mqh
          ${release_stage}/${release_folder}/Include/)
foreach(expert IN LISTS release_experts)
  list(APPEND release_sources ${PROJECT_SOURCE_DIR}/${release_terminal}/Experts/${expert})
  list(APPEND release_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_stage}/${release_folder}/Experts
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${release_terminal}/Experts/${expert}
            ${release_stage}/${release_folder}/Experts/)
endforeach()
set(release_packed ${release_folder})
while(release_documents)
  list(POP_FRONT release_documents source packed)
  list(APPEND release_sources ${PROJECT_SOURCE_DIR}/${source})
  list(APPEND release_commands COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${release_stage}/${packed})
  list(APPEND release_packed ${packed})
endwhile()

add_custom_command(
  OUTPUT ${TRADELIB_RELEASE_ZIP}
  ${release_commands}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TRADELIB_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_stage} ${CMAKE_COMMAND} -E tar cf ${TRADELIB_RELEASE_ZIP} --format=zip --
          ${release_packed}
  DEPENDS tradelib ${release_sources}
  COMMENT "Packing ${TRADELIB_RELEASE_NAME}.zip")
add_custom_target(tradelib_release ALL DEPENDS ${TRADELIB_RELEASE_ZIP})

if(TRADELIB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(release_check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/check_release.py --terminal ${release_terminal})
  add_test(NAME release_package
           COMMAND ${release_check} ${TRADELIB_RELEASE_ZIP} $<TARGET_FILE:tradelib> ${TRADELIB_VERSION})
  # The check names what it finds: here a version the DLL does not carry.
  add_test(NAME release_check_names_faults
           COMMAND ${release_check} ${TRADELIB_RELEASE_ZIP} $<TARGET_FILE:tradelib> 0.1)
  set_tests_properties(release_check_names_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "error: tradelib.dll version information FileVersion is '${TRADELIB_VERSION}', not '0.1'")
endif()
