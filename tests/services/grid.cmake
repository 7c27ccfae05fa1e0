# The data grid, grid layouts, the editable-grid controller, the list handlers and the column dialog.
check_add_test(grid_platform
  SOURCES grid_format_test.cpp grid_flexgrid_test.cpp
  LIBS PlatformGrid Services GUI)
check_add_test(grid_services
  SOURCES grid_layout_test.cpp grid_controller_test.cpp grid_list_test.cpp grid_setup_dialog_test.cpp grid_support.cpp
  LIBS Services GUI)
# The grid's keys and its in-cell editor, each alone through its own interface.
check_add_test(grid_keys
  SOURCES grid_keys_test.cpp
  LIBS PlatformGrid)
check_add_test(grid_editor
  SOURCES grid_editor_test.cpp
  LIBS PlatformGrid PLAIN_GUI)
