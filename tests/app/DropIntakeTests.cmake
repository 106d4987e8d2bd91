# The drop adapter: Qt drags over registered and refused widgets, fed to the drop-target component.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

tessaline_add_test(drop_adapter_tests
  AppTestMain.cpp
  DropIntakeTest.cpp
)
target_link_libraries(drop_adapter_tests PRIVATE tessaline_app Qt6::Test)

# Drawn off screen. Included by CTest after the discovered tests are defined.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/drop_adapter_tests_offscreen.cmake
  "set_tests_properties(\${drop_adapter_tests_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION \"QT_QPA_PLATFORM=set:offscreen\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/drop_adapter_tests_offscreen.cmake)
