// The parts of the report page, compiled into the program from the files
// beside this header (embed_assets.py writes their definitions at build
// time): the page's template, style and script, the watch that records the
// page's errors from its first moment, and the vendored charting library
// with its version, notice and licences.
#ifndef TRADELIB_REPLAY_OUTPUTS_REPORT_ASSETS_H
#define TRADELIB_REPLAY_OUTPUTS_REPORT_ASSETS_H

#include <string>

namespace replay {

const std::string& reportPageTemplate();  // report_page.html
const std::string& reportPageStyle();     // report_page.css
const std::string& reportPageWatch();     // report_watch.js
const std::string& reportPageScript();    // report_page.js
const std::string& chartLibraryScript();  // vendor/lightweight-charts/lightweight-charts.standalone.production.js
const std::string& chartLibraryVersion(); // from the library's licence header, such as "5.4.0"
const std::string& chartLibraryNotice();  // vendor/lightweight-charts/NOTICE
const std::string& chartLibraryLicences();  // its LICENSE and the licence of what it bundles

}  // namespace replay

#endif
