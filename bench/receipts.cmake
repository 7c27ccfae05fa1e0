# The receipt lists over a year of receipts: one day, the year's fill and a salesman refill, the save of
# 500 reassigned receipts, the year's print, and the list by client group (the year, a tree click with
# text, a month's print with subtotals), each against its floor.
add_executable(bench_receipts ${CMAKE_CURRENT_LIST_DIR}/bench_receipts.cpp)
target_link_libraries(bench_receipts PRIVATE Cashier CheckDatabase benchmark::benchmark Qt6::Widgets)
target_compile_definitions(bench_receipts PRIVATE CHECK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(bench_receipts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
