# The JPEG fixture writer, shared by the tests and the benchmarks (which build without the tests).
find_package(JPEG REQUIRED)
add_library(dudozive_jpegfixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/JpegFixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/JpegFixtures.h)
target_include_directories(dudozive_jpegfixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dudozive_jpegfixtures PUBLIC Qt6::Gui PRIVATE JPEG::JPEG)
