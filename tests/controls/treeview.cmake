# The tree selector in both builds.
check_add_test(test_treeview SOURCES treeview_test.cpp
  LIBS TalmiroTreeViewSp2 TalmiroTreeView PlatformDb PlatformUi Qt6::Test GUI)
