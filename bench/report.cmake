# The report engine: a 10,000-row list laid out and written to PDF.
add_executable(bench_report bench_report.cpp)
target_link_libraries(bench_report PRIVATE PlatformReport PlatformDb benchmark::benchmark Qt6::Gui)
set_target_properties(bench_report PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
