# Printing and export: the report engine, printer settings, preview and PDF, record set export, money words.
check_add_test(report_engine
  SOURCES report_format_test.cpp report_engine_test.cpp report_layout_test.cpp report_viewer_test.cpp
          report_pdf_text_test.cpp report_support.cpp
  LIBS PlatformReport PlatformDb PlatformCodepage GUI)
target_compile_definitions(report_engine PRIVATE CHECK_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources/files")

check_add_test(print_services
  SOURCES print_money_words_test.cpp print_export_test.cpp print_printer_setup_test.cpp print_preview_test.cpp
          print_export_dialog_test.cpp report_support.cpp
  LIBS Services GUI)
target_compile_definitions(print_services PRIVATE CHECK_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources/files")
