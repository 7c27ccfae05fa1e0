# The data grid at 100,000 rows: lazy and full fill, scrolling to the end, sorting, drawing.
add_executable(bench_grid ${CMAKE_CURRENT_LIST_DIR}/bench_grid.cpp)
target_link_libraries(bench_grid PRIVATE Services PlatformGrid CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_grid PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
