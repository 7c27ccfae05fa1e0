# The group save of 1,000 persons against the same rows inserted plainly, and the group check.
add_executable(bench_group ${CMAKE_CURRENT_LIST_DIR}/bench_group.cpp)
target_link_libraries(bench_group PRIVATE Registration CheckDatabase benchmark::benchmark Qt6::Sql)
set_target_properties(bench_group PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
