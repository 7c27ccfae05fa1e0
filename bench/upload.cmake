# The examination upload over a year of examinations: the day's list and one examination's reads and
# statements, each against a database holding only that day or that examination.
add_executable(bench_upload ${CMAKE_CURRENT_LIST_DIR}/bench_upload.cpp)
target_link_libraries(bench_upload PRIVATE Exchange CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_upload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
