# The batch save of marked rows, configured as two members.
check_add_test(services_batch
  SOURCES batch_save_test.cpp
  LIBS Services)
