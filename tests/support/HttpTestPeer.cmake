# A SQL-over-HTTP service on the loopback address for the tests of the HTTP client and its users, and for the
# benchmarks of the download (included by the benchmarks too when the tests are not built).
add_library(TestHttpPeer STATIC ${CMAKE_CURRENT_LIST_DIR}/HttpTestPeer.cpp ${CMAKE_CURRENT_LIST_DIR}/HttpTestPeer.h)
target_include_directories(TestHttpPeer PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(TestHttpPeer PUBLIC Qt6::Core PRIVATE Qt6::Network PlatformCodepage)
target_compile_options(TestHttpPeer PRIVATE ${CHECK_TEST_FLAGS})
set_target_properties(TestHttpPeer PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
# The same service as a program on a fixed port, for the demo's "webservices" source.
add_executable(http-test-peer ${CMAKE_CURRENT_LIST_DIR}/http_test_peer_main.cpp)
target_link_libraries(http-test-peer PRIVATE TestHttpPeer Qt6::Core)
set_target_properties(http-test-peer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin AUTOMOC OFF)
