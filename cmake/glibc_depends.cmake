# Read by cpack (CPACK_PROJECT_CONFIG_FILE) for a cross build's Debian package: it depends on
# libc6 from the newest GLIBC_ symbol version that the program links to.
execute_process(COMMAND ${CPACK_KESTRUM_OBJDUMP} -T ${CPACK_KESTRUM_PROGRAM}
                OUTPUT_VARIABLE kestrum_symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "GLIBC_[0-9][0-9.]*" kestrum_glibc_versions "${kestrum_symbols}")
list(TRANSFORM kestrum_glibc_versions REPLACE "^GLIBC_" "")
list(REMOVE_DUPLICATES kestrum_glibc_versions)
list(SORT kestrum_glibc_versions COMPARE NATURAL ORDER DESCENDING)
list(LENGTH kestrum_glibc_versions kestrum_glibc_count)
if(kestrum_glibc_count EQUAL 0)
  message(FATAL_ERROR "${CPACK_KESTRUM_PROGRAM} links to no glibc symbol version")
endif()
list(GET kestrum_glibc_versions 0 kestrum_glibc_newest)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${kestrum_glibc_newest})")
