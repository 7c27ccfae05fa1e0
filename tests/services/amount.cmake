# Amounts held to their NUMERIC columns, and stored alike on both engines.
check_add_test(services_amount
  SOURCES column_amount_test.cpp
  LIBS Services)
