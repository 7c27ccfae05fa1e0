# Data sources of devices and the external system: the connection builder and the connection dialog.
check_add_test(services_device
  SOURCES device_source_test.cpp device_connect_test.cpp
  LIBS Services PlatformHttp TestHttpPeer Qt6::Test GUI)
