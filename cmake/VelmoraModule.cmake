# Each source folder yields two libraries: velmora_<name> (Qt Core and what
# DEPS names, no widgets) from the folder's own *.cpp, and
# velmora_<name>_widgets from its widgets/ subfolder. Files are globbed so that
# adding a source file never means editing a shared list.
function(velmora_module name)
  cmake_parse_arguments(M "" "" "DEPS;WIDGET_DEPS" ${ARGN})
  file(GLOB logic_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # main.cpp belongs to the executable, not to a library.
  list(FILTER logic_src EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB widget_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.h)
  set(logic velmora_${name})
  if(logic_src)
    add_library(${logic} STATIC ${logic_src})
  else()
    add_library(${logic} INTERFACE)
  endif()
  set(vis PUBLIC)
  if(NOT logic_src)
    set(vis INTERFACE)
  endif()
  target_include_directories(${logic} ${vis} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${logic} ${vis} Qt6::Core ${M_DEPS})
  set(widgets velmora_${name}_widgets)
  if(widget_src)
    add_library(${widgets} STATIC ${widget_src})
    target_link_libraries(${widgets} PUBLIC ${logic} Qt6::Gui Qt6::Widgets ${M_WIDGET_DEPS})
  else()
    add_library(${widgets} INTERFACE)
    target_link_libraries(${widgets} INTERFACE ${logic} Qt6::Gui Qt6::Widgets ${M_WIDGET_DEPS})
  endif()
endfunction()

# Every tests/<folder>/test_*.cpp becomes one QtTest executable and one CTest
# test, run headless. LIBS are linked to every test of the folder. Tests of a
# LOGIC folder, and those named in LOGIC_TESTS, must build without widgets;
# the others get the widgets half of the test support and WIDGET_LIBS.
function(velmora_tests)
  cmake_parse_arguments(T "LOGIC" "" "LIBS;WIDGET_LIBS;LOGIC_TESTS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(exe ${prefix}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE velmora_test_support ${T_LIBS} Qt6::Test)
    if(NOT T_LOGIC AND NOT base IN_LIST T_LOGIC_TESTS)
      target_link_libraries(${exe} PRIVATE velmora_test_support_widgets ${T_WIDGET_LIBS})
    endif()
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_DATA_DIR=${PROJECT_SOURCE_DIR}/data;VELMORA_BUILD_BIN=${CMAKE_BINARY_DIR}/bin"
      TIMEOUT 300)
  endforeach()
endfunction()
