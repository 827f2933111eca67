# The report page's parts, compiled into the replay (report_assets.h): the
# page's template, style and scripts and the vendored charting library.
set(report_assets_cpp ${CMAKE_CURRENT_BINARY_DIR}/report_assets.cpp)
file(GLOB report_asset_files CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/report_page.* ${CMAKE_CURRENT_LIST_DIR}/report_watch.js
     ${CMAKE_CURRENT_LIST_DIR}/vendor/lightweight-charts/*)
add_custom_command(
  OUTPUT ${report_assets_cpp}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/embed_assets.py --out ${report_assets_cpp}
          --source-dir ${CMAKE_CURRENT_LIST_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/embed_assets.py ${report_asset_files}
  COMMENT "Compiling the report page's parts into the replay")
target_sources(tradelib_replay_outputs PRIVATE ${report_assets_cpp})
