# The query-condition builder: its face and rows on screen, and its condition run on each engine.
check_add_test(test_kxquery SOURCES kxquery_test.cpp LIBS TalmiroQuery Qt6::Test GUI)
check_add_test(test_kxquery_condition SOURCES kxquery_condition_test.cpp LIBS TalmiroQuery PlatformDb)
