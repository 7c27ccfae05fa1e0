# A desk 20 ms from its server: the round trips and time of the connection, a registration and a charge.
add_executable(bench_round_trips ${CMAKE_CURRENT_LIST_DIR}/bench_round_trips.cpp ${CMAKE_CURRENT_LIST_DIR}/LatencyRelay.cpp
               ${CMAKE_CURRENT_LIST_DIR}/LatencyRelay.h)
target_link_libraries(bench_round_trips PRIVATE Registration Cashier CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_round_trips PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
