# A long list read through at once and interrupted after its first row: memory held and time (PostgreSQL).
add_executable(bench_interrupted_read ${CMAKE_CURRENT_LIST_DIR}/bench_interrupted_read.cpp)
target_link_libraries(bench_interrupted_read PRIVATE PlatformDb benchmark::benchmark Qt6::Core)
set_target_properties(bench_interrupted_read PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
