# The item value dictionary over 200,000 values of 2,000 examination items: DataOpen, a class click and the
# scroll to the end, against reading the same list into memory.
add_executable(bench_checkvalues ${CMAKE_CURRENT_LIST_DIR}/bench_checkvalues.cpp)
target_link_libraries(bench_checkvalues PRIVATE Dictionaries CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_checkvalues PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
