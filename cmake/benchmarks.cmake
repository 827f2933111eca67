# The benchmarks of the paths an Expert Advisor runs on every tick, each beside
# a baseline doing the same work bare (docs/benchmarks.md). Run by hand, never
# by the tests.
find_package(benchmark REQUIRED)
file(GLOB TRADELIB_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/benchmarks/*.cpp)
add_executable(tradelib_benchmarks ${TRADELIB_BENCH_SOURCES})
target_link_libraries(tradelib_benchmarks PRIVATE tradelib_core benchmark::benchmark)
