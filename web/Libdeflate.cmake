# libdeflate for the engine, built from Debian's source package of the version the converter
# links (tools/build-web.sh fetches it with apt-get source), so that the page's books deflate to
# the converter's bytes. Only compressing and the CRC: the page reads no ZIP file.
set(TESSALINE_LIBDEFLATE_SOURCE "" CACHE PATH "libdeflate's unpacked Debian source")
if(NOT EXISTS "${TESSALINE_LIBDEFLATE_SOURCE}/libdeflate.h")
  message(FATAL_ERROR "TESSALINE_LIBDEFLATE_SOURCE must name libdeflate's source; tools/build-web.sh fetches it")
endif()
enable_language(C)
add_library(tessaline_libdeflate STATIC
  ${TESSALINE_LIBDEFLATE_SOURCE}/lib/deflate_compress.c
  ${TESSALINE_LIBDEFLATE_SOURCE}/lib/crc32.c
  ${TESSALINE_LIBDEFLATE_SOURCE}/lib/utils.c)
target_include_directories(tessaline_libdeflate SYSTEM PUBLIC ${TESSALINE_LIBDEFLATE_SOURCE})
# Its own code, warned about upstream.
target_compile_options(tessaline_libdeflate PRIVATE -w)
