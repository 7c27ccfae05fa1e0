# Precompiled headers. The Qt headers the widget libraries share are compiled once, by CheckQtPch, and
# reused by each library: check_use_qt_pch(<targets…>). The tests have their own (tests/CMakeLists.txt).
option(CHECK_PCH "Use precompiled headers" ON)

# With GCC the preprocessed output names the precompiled header it was built from, which a compiler cache
# needs to hash it.
set(CHECK_PCH_FLAGS)
if(CHECK_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(CHECK_PCH_FLAGS -fpch-preprocess)
endif()

if(CHECK_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/check_qt_pch.cpp CONTENT "// The precompiled Qt headers.\n")
  add_library(CheckQtPch OBJECT ${CMAKE_BINARY_DIR}/check_qt_pch.cpp)
  target_link_libraries(CheckQtPch PRIVATE Qt6::Widgets)
  target_compile_options(CheckQtPch PRIVATE ${CHECK_PCH_FLAGS})
  set_target_properties(CheckQtPch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  target_precompile_headers(CheckQtPch PRIVATE
    <QString> <QStringList> <QList> <QHash> <QVariant> <QPointer> <QWidget> <QApplication> <QPushButton>
    <QToolButton> <QLabel> <QLineEdit> <QDialog> <QStyle> <QKeyEvent> <memory> <functional>)
endif()

function(check_use_qt_pch)
  if(NOT CHECK_PCH)
    return()
  endif()
  foreach(t ${ARGN})
    target_precompile_headers(${t} REUSE_FROM CheckQtPch)
    target_compile_options(${t} PRIVATE ${CHECK_PCH_FLAGS})
  endforeach()
endfunction()
