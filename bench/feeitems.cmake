# The fee item dictionary over 20,000 fee items: open, list, class click and quick code.
add_executable(bench_feeitems ${CMAKE_CURRENT_LIST_DIR}/bench_feeitems.cpp)
target_link_libraries(bench_feeitems PRIVATE Dictionaries CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_feeitems PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
