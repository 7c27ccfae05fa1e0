# The device download of 500 examinations with 30 values each into a year of device tables, against the
# same into empty ones.
add_executable(bench_device_load ${CMAKE_CURRENT_LIST_DIR}/bench_device_load.cpp)
target_link_libraries(bench_device_load PRIVATE Results CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_device_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
