# The examination query over result entry's year: today's range, the whole year and a tree click with a
# search text, each against its floor.
add_executable(bench_check_query ${CMAKE_CURRENT_LIST_DIR}/bench_check_query.cpp)
target_link_libraries(bench_check_query PRIVATE Results CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_check_query PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
