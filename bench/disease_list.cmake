# The by-person disease list over result entry's year: the default month, the whole year and a tree click
# with a search text, each against the reads of its two record sets.
add_executable(bench_disease_list ${CMAKE_CURRENT_LIST_DIR}/bench_disease_list.cpp)
target_link_libraries(bench_disease_list PRIVATE Reports Results CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_disease_list PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
