# The lookup boxes: the code behind a box's text.
check_add_test(services_lookup
  SOURCES lookup_test.cpp
  LIBS Services Qt6::Test GUI)
