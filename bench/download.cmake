# The worker download at its largest: a 20,000-worker reply and direct read filled, and 5,000 workers saved
# into an archive of 100,000.
# The stand-in service comes with the tests; a build without them makes it here.
if(NOT TARGET TestHttpPeer)
  include(${CMAKE_SOURCE_DIR}/tests/support/HttpTestPeer.cmake)
endif()
add_executable(bench_download ${CMAKE_CURRENT_LIST_DIR}/bench_download.cpp)
target_link_libraries(bench_download PRIVATE Exchange CheckDatabase TestHttpPeer benchmark::benchmark Qt6::Widgets)
set_target_properties(bench_download PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
