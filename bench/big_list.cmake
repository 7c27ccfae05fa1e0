# The archive of 200,000 persons as a record set, a plain loop and the archive window: peak memory and time.
add_executable(bench_big_list ${CMAKE_CURRENT_LIST_DIR}/bench_big_list.cpp)
target_link_libraries(bench_big_list PRIVATE Registration CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_big_list PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
