# The package contents over 20,000 fee items and 5,000 package lines: loading the window against reading
# its rows alone, and a pick's duplicate search with the totals.
add_executable(bench_packages ${CMAKE_CURRENT_LIST_DIR}/bench_packages.cpp)
target_link_libraries(bench_packages PRIVATE Dictionaries CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_packages PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
