# The grid print of the list windows.
check_add_test(grid_print
  SOURCES gridprint_test.cpp grid_support.cpp report_support.cpp
  LIBS Services GUI)
