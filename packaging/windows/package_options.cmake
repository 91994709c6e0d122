# Read by CPack for each package it makes. The zip unpacks into one folder named after it, as
# a Windows user expects of a program's zip; NSIS installs into its own folder and would warn
# at every run that it leaves the option out.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
