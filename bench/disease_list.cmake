# The by-person disease list over result entry's year: the default month, the whole year and a tree click
# with a search text, each against the reads of its two record sets; the month's export against writing the
# same cells without the grid.
add_executable(bench_disease_list ${CMAKE_CURRENT_LIST_DIR}/bench_disease_list.cpp)
target_link_libraries(bench_disease_list PRIVATE Reports Results PlatformXlsx CheckDatabase benchmark::benchmark
  Qt6::Widgets)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/bench_disease_list.cpp PROPERTIES COMPILE_DEFINITIONS
  CHECK_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources/files")
set_target_properties(bench_disease_list PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
