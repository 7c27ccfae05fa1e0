# The panes a window with a tree stands on.
check_add_test(frame_services
  SOURCES pane_frame_test.cpp
  LIBS Services GUI)
