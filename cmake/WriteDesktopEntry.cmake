# Writes a desktop entry from its template, with @SHV_EXEC@ standing for the program
# to start: an absolute path, quoted by the Desktop Entry rules so that any folder
# name works (blanks, quotes, dollars, backslashes, percent signs, non-ASCII letters).
#
# Runs at install time, or on its own:
#   cmake -DSHV_DESKTOP_TEMPLATE=<in> -DSHV_DESKTOP_ENTRY=<out> -DSHV_DESKTOP_PROGRAM=<path> \
#         -P WriteDesktopEntry.cmake

# The program as one quoted argument of an Exec key. The quoting rule escapes " ` $ \
# inside double quotes; the value is then escaped as a string, which doubles every
# backslash again; a literal % is written %%.
function(shv_desktop_exec_argument out path)
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\n" "\\n" quoted "${quoted}")
  string(REPLACE "\t" "\\t" quoted "${quoted}")
  string(REPLACE "\r" "\\r" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

foreach(var SHV_DESKTOP_TEMPLATE SHV_DESKTOP_ENTRY SHV_DESKTOP_PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WriteDesktopEntry.cmake needs ${var}")
  endif()
endforeach()
if(NOT IS_ABSOLUTE "${SHV_DESKTOP_PROGRAM}")
  message(FATAL_ERROR "the program of a desktop entry must be an absolute path: ${SHV_DESKTOP_PROGRAM}")
endif()

cmake_path(NORMAL_PATH SHV_DESKTOP_PROGRAM)
shv_desktop_exec_argument(SHV_EXEC "${SHV_DESKTOP_PROGRAM}")
message(STATUS "Installing: ${SHV_DESKTOP_ENTRY}")
configure_file("${SHV_DESKTOP_TEMPLATE}" "${SHV_DESKTOP_ENTRY}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${SHV_DESKTOP_ENTRY}")
