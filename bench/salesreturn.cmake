# The sales return over a year of orders and stock: the fetch of a 30-line sale with its line fill and the
# posting of its return, against the same on a database holding only that sale and its stock.
add_executable(bench_salesreturn ${CMAKE_CURRENT_LIST_DIR}/bench_salesreturn.cpp)
target_link_libraries(bench_salesreturn PRIVATE Cashier CheckDatabase benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_salesreturn PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
