# The drop adapter: Qt drags over registered and refused widgets, fed to the drop-target component.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

tessaline_add_test(drop_adapter_tests
  AppTestMain.cpp
  DropIntakeTest.cpp
)
target_link_libraries(drop_adapter_tests PRIVATE tessaline_app Qt6::Test)
