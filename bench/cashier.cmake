# The cashier over a year of orders and receipts: the look-up with its line fill and the charge posting of a
# 30-line order, against the same on a database holding only that order.
add_executable(bench_cashier ${CMAKE_CURRENT_LIST_DIR}/bench_cashier.cpp)
target_link_libraries(bench_cashier PRIVATE Cashier CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_cashier PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
