# Run by cmake --install (install(CODE) sets the RLWT_* variables): writes the desktop entry
# for the prefix being installed to, and installs it like every other file, so DESTDIR is
# honoured and install_manifest.txt lists it.
#   RLWT_DESKTOP_TEMPLATE  the entry with @RLWT_DESKTOP_EXEC@ and @RLWT_DESKTOP_ICON@
#   RLWT_DESKTOP_WORK      where the entry is written first, in the build tree
#   RLWT_BINDIR, RLWT_ICONDIR, RLWT_APPLICATIONSDIR  relative to the prefix, or absolute

function(rlwt_installed_path relative result)
  cmake_path(ABSOLUTE_PATH relative BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
             OUTPUT_VARIABLE path)
  set(${result} "${path}" PARENT_SCOPE)
endfunction()

# A value of type string in a desktop entry: backslash, line ends and tabs escaped, and a
# leading blank kept.
function(rlwt_desktop_string value result)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  if(value MATCHES "^ ")
    string(REGEX REPLACE "^ " "\\\\s" value "${value}")
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# The program as an Exec argument: in double quotes, with ", `, $ and \ escaped inside them
# and % doubled, then escaped as a string.
function(rlwt_desktop_exec program result)
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "\"" "\\\"" program "${program}")
  string(REPLACE "`" "\\`" program "${program}")
  string(REPLACE "$" "\\$" program "${program}")
  string(REPLACE "%" "%%" program "${program}")
  rlwt_desktop_string("\"${program}\"" value)
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

rlwt_installed_path("${RLWT_BINDIR}/reelwright" program)
rlwt_installed_path("${RLWT_ICONDIR}/reelwright.svg" icon)
rlwt_installed_path("${RLWT_APPLICATIONSDIR}" applications)
rlwt_desktop_exec("${program}" RLWT_DESKTOP_EXEC)
rlwt_desktop_string("${icon}" RLWT_DESKTOP_ICON)
configure_file("${RLWT_DESKTOP_TEMPLATE}" "${RLWT_DESKTOP_WORK}/reelwright.desktop" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${RLWT_DESKTOP_WORK}/reelwright.desktop")
