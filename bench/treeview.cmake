# The tree selector: 20,000 nodes filled from a record set.
add_executable(bench_treeview bench_treeview.cpp)
target_link_libraries(bench_treeview PRIVATE TalmiroTreeViewSp2 TalmiroTreeView PlatformDb benchmark::benchmark
  Qt6::Widgets)
set_target_properties(bench_treeview PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
