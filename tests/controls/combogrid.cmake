# The combo box with a drop-down grid, driven on screen over a small record set.
check_add_test(test_kxcombo SOURCES kxcombo_test.cpp LIBS TalmiroOcxComboBoxA PlatformDb Qt6::Test GUI)
