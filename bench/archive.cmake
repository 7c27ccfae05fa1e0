# The examinee archive of a centre (60,000 persons): a click on one organisation against the same click on an
# archive holding only its persons; opening with the full fill and a quick-search refill against opening the
# record set alone.
add_executable(bench_archive ${CMAKE_CURRENT_LIST_DIR}/bench_archive.cpp)
target_link_libraries(bench_archive PRIVATE Registration CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_archive PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
