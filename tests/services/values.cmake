# Values held to their columns as the schema declares them.
check_add_test(services_column_values
  SOURCES column_values_test.cpp
  LIBS Services CheckDatabase)
