# The combo box with a drop-down grid, driven on screen over a small record set.
check_add_test(test_kxcombo SOURCES test_kxcombo.cpp LIBS TalmiroOcxComboBoxA PlatformDb Qt6::Test GUI)
