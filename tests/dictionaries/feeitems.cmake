# The fee items: class codes, numbering and the list rules on every engine; the windows offscreen.
check_add_test(feeitems_rules SOURCES feeitems_rules_test.cpp LIBS DictFeeItems)
check_add_test(feeitems_windows SOURCES feeitems_window_test.cpp LIBS DictFeeItems GUI)
