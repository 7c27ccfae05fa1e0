# The saves of 500 rows marked at the end of a list of 30,000 against the same on a list of 5,000: the
# review of examination records and the archive's save.
add_executable(bench_marked_save ${CMAKE_CURRENT_LIST_DIR}/bench_marked_save.cpp ${CMAKE_CURRENT_LIST_DIR}/LatencyRelay.cpp)
target_link_libraries(bench_marked_save PRIVATE Results Registration CheckDatabase benchmark::benchmark
                      Qt6::Widgets)
set_target_properties(bench_marked_save PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
