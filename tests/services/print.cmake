# Printing and export: the report engine, printer settings, preview and PDF, record set export, money words.
check_add_test(report_engine
  SOURCES report_format_test.cpp report_engine_test.cpp report_layout_test.cpp report_viewer_test.cpp
          report_pdf_text_test.cpp report_support.cpp
  LIBS PlatformReport PlatformDb PlatformCodepage GUI)
# Only the sources that read the sample layouts get the clone's folder: the others stay the same in every
# clone, for the compiler cache.
set_source_files_properties(report_engine_test.cpp report_layout_test.cpp print_printer_setup_test.cpp
  PROPERTIES COMPILE_DEFINITIONS CHECK_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources/files")

# The print set-up tests point the print system at a print service that is not there.
find_package(Cups REQUIRED)
check_add_test(print_services
  SOURCES print_money_words_test.cpp print_export_test.cpp print_printer_setup_test.cpp print_preview_test.cpp
          print_export_dialog_test.cpp report_support.cpp
  LIBS Services Cups::Cups GUI)
