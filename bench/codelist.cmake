# The code-list window over a 20,000-row code table: opening against three bare reads, lookup typing and applying.
add_executable(bench_codelist ${CMAKE_CURRENT_LIST_DIR}/bench_codelist.cpp)
target_link_libraries(bench_codelist PRIVATE Dictionaries CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_codelist PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
