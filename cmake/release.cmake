# The release package for traders: tradelib-<version>-mql4.zip, laid out for a
# terminal's data folder (File > Open Data Folder), built with the DLL:
#   MQL4/Libraries/tradelib.dll
#   MQL4/Include/tradelib.mqh
#   MQL4/Experts/TradelibTrendLines.mq4
#   tradelib-README.md, tradelib-mql4.md, tradelib-trader.md, tradelib-LICENSE.txt, tradelib-CHANGELOG.md
# The documents carry the library's name so that they never overwrite a file of
# another product in the data folder.
#
#   cmake --build --preset mingw --target tradelib_release

set(TRADELIB_RELEASE_NAME tradelib-${TRADELIB_VERSION}-mql4)
set(TRADELIB_RELEASE_ZIP ${PROJECT_BINARY_DIR}/${TRADELIB_RELEASE_NAME}.zip)
set(release_stage ${PROJECT_BINARY_DIR}/release/${TRADELIB_RELEASE_NAME})
set(release_sources
    ${PROJECT_SOURCE_DIR}/mql4/Include/tradelib.mqh ${PROJECT_SOURCE_DIR}/mql4/Experts/TradelibTrendLines.mq4
    ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/mql4.md ${PROJECT_SOURCE_DIR}/docs/trader.md
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

add_custom_command(
  OUTPUT ${TRADELIB_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_stage}/MQL4/Libraries ${release_stage}/MQL4/Include
          ${release_stage}/MQL4/Experts
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tradelib> ${release_stage}/MQL4/Libraries/tradelib.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/mql4/Include/tradelib.mqh ${release_stage}/MQL4/Include/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/mql4/Experts/TradelibTrendLines.mq4
          ${release_stage}/MQL4/Experts/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${release_stage}/tradelib-README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/mql4.md ${release_stage}/tradelib-mql4.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/trader.md ${release_stage}/tradelib-trader.md
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${release_stage}/tradelib-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${release_stage}/tradelib-CHANGELOG.md
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TRADELIB_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_stage} ${CMAKE_COMMAND} -E tar cf ${TRADELIB_RELEASE_ZIP} --format=zip --
          MQL4 tradelib-README.md tradelib-mql4.md tradelib-trader.md tradelib-LICENSE.txt tradelib-CHANGELOG.md
  DEPENDS tradelib ${release_sources}
  COMMENT "Packing ${TRADELIB_RELEASE_NAME}.zip")
add_custom_target(tradelib_release ALL DEPENDS ${TRADELIB_RELEASE_ZIP})

if(TRADELIB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME release_package
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/check_release.py
                   ${TRADELIB_RELEASE_ZIP} $<TARGET_FILE:tradelib> ${TRADELIB_VERSION})
endif()

if(TRADELIB_TESTS)
  # The check names what it finds: here a version the DLL does not carry.
  add_test(NAME release_check_names_faults
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/check_release.py
                   ${TRADELIB_RELEASE_ZIP} $<TARGET_FILE:tradelib> 0.1)
  set_tests_properties(release_check_names_faults PROPERTIES PASS_REGULAR_EXPRESSION
    "error: tradelib.dll version information FileVersion is '${TRADELIB_VERSION}', not '0.1'")
endif()
