# The registration window on a year's database: opening, a keystroke in the client box, the person look-ups.
add_executable(bench_registration ${CMAKE_CURRENT_LIST_DIR}/bench_registration.cpp)
target_link_libraries(bench_registration PRIVATE Registration CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_registration PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
