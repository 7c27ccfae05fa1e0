# Result entry over a year of orders and results: opening one examination by number and by bar code,
# creating a record and the rebuild, the loaders, saves, submit and report, each against the same on a database holding only that examination.
add_executable(bench_result_entry ${CMAKE_CURRENT_LIST_DIR}/bench_result_entry.cpp ${CMAKE_CURRENT_LIST_DIR}/LatencyRelay.cpp)
target_link_libraries(bench_result_entry PRIVATE Results CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_result_entry PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_compile_definitions(bench_result_entry PRIVATE CHECK_LAYOUTS="${CMAKE_SOURCE_DIR}/resources/files/AReport")
