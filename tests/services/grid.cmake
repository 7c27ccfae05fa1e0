# The data grid, grid layouts, the editable-grid controller, the list handlers and the column dialog.
check_add_test(grid_platform
  SOURCES grid_format_test.cpp grid_flexgrid_test.cpp
  LIBS PlatformGrid Services GUI)
check_add_test(grid_services
  SOURCES grid_layout_test.cpp grid_controller_test.cpp grid_list_test.cpp grid_setup_dialog_test.cpp grid_support.cpp
  LIBS Services GUI)
