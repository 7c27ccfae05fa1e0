# The client list over 20,000 clients against three bare reads, and the two look-ups by filter.
add_executable(bench_clients ${CMAKE_CURRENT_LIST_DIR}/bench_clients.cpp)
target_link_libraries(bench_clients PRIVATE Dictionaries CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_clients PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
