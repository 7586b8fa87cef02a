# CPack runs this after installing into its staging directory: Debian keeps man pages
# compressed with gzip -9n (no name or time stamp, so the package is reproducible).
set(page "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/man1/vantrel.1")
if(EXISTS "${page}")
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip of ${page} failed: ${result}")
  endif()
endif()
