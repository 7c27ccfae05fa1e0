# The group statistics over result entry's year: the year's counts, one group's month and year and the
# names, each against its floor.
add_executable(bench_statistics ${CMAKE_CURRENT_LIST_DIR}/bench_statistics.cpp)
target_link_libraries(bench_statistics PRIVATE Reports CheckDatabase benchmark::benchmark Qt6::Core Qt6::Sql)
set_target_properties(bench_statistics PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
