# Shared target settings: one place for warnings, sanitizers and the Qt hygiene macros.
function(vorthanel_target_defaults target)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY
                                               _GNU_SOURCE)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VORTHANEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(VORTHANEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Precompiled headers: the Qt headers dominate every library unit, and each library precompiles its own set
# (their Qt modules, hence their definitions, differ). Tests have none: loading a set as large as theirs
# costs a test unit about as much as parsing the headers it replaces.
set(VORTHANEL_PCH_CORE <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QSet> <QString> <QStringList>
                       <QVariant> <algorithm> <functional> <memory> <optional>)
set(VORTHANEL_PCH_WIDGETS ${VORTHANEL_PCH_CORE} <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit>
                          <QPushButton> <QTimer> <QWidget>)

# Libraries compile their sources in batches: one parse of the shared headers per batch instead of per
# file. Names at file scope must therefore differ across one library's files.
function(vorthanel_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# A widget-free library for one src/ folder.
function(vorthanel_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  vorthanel_target_defaults(${name})
  vorthanel_unity(${name})
  target_precompile_headers(${name} PRIVATE ${VORTHANEL_PCH_CORE})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
  target_link_libraries(vorthanel_ui PUBLIC ${name})
endfunction()

# Widget sources of a folder go into vorthanel_ui.
function(vorthanel_ui_sources)
  set(abs)
  foreach(src IN LISTS ARGN)
    list(APPEND abs ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  target_sources(vorthanel_ui PRIVATE ${abs})
  target_include_directories(vorthanel_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

set(VORTHANEL_SCREENS_FILE ${CMAKE_SOURCE_DIR}/tests/support/screens-1920x1080.json)

# One Qt Test executable, run offscreen on a 1920x1080 screen in a French locale and the Paris time zone.
function(vorthanel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vorthanel_target_defaults(${name})
  target_link_libraries(${name} PRIVATE vorthanel_testsupport Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${VORTHANEL_SCREENS_FILE};QTEST_DISABLE_STACK_DUMP=1;TZ=Europe/Paris;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false;VORTHANEL_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
