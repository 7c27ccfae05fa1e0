# The panes a window with a tree stands on, and the date range of a list.
check_add_test(frame_services
  SOURCES pane_frame_test.cpp date_range_test.cpp
  LIBS Services GUI)
