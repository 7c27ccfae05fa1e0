# The registration query and the result viewer over a year of orders and results: today's range, the whole
# year, a tree click with a search text, and one examination in the viewer, each against its floor.
add_executable(bench_regquery ${CMAKE_CURRENT_LIST_DIR}/bench_regquery.cpp)
target_link_libraries(bench_regquery PRIVATE Registration Results CheckDatabase benchmark::benchmark Qt6::Widgets)
target_compile_definitions(bench_regquery PRIVATE CHECK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(bench_regquery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
