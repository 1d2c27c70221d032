# quarlo_library(<target> [FOR_SIZE] SOURCES <file>... HEADERS <file>...
#                [PUBLIC <target>...] [PRIVATE <target>...])
#
# A folder's library. Its headers are the only ones it offers: they are
# linked into an include folder of the library's own in the build tree, under
# the folder's path ("loan/calendar.h"), so code may include a header only
# from a library it links, and a header left out of HEADERS cannot be
# included from anywhere.
#
# FOR_SIZE: in optimised builds the library is compiled for size (-Os). The
# screens and the command-line front are built so, the engine for speed:
# nearly every page of the program's code is read in at start-up, so their
# code is most of what the program weighs in memory, while their speed is
# a terminal's or the engine's. The schedule, the solver, the help index
# and the file formats keep the build type's optimisation.
function(quarlo_library target)
  cmake_parse_arguments(ARG "FOR_SIZE" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${include_root})
  foreach(header ${ARG_HEADERS})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${target}: no header ${folder}/${header}")
    endif()
    get_filename_component(dir ${include_root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${include_root}/${folder}/${header} SYMBOLIC)
  endforeach()
  # The layer record: folder, library, what it links.
  list(JOIN ARG_PUBLIC " " public)
  list(JOIN ARG_PRIVATE " " private)
  set_property(GLOBAL APPEND PROPERTY QUARLO_LAYERS "${folder} ${target} PUBLIC ${public} PRIVATE ${private}")
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_FOR_SIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$" AND NOT QUARLO_SANITIZE
       AND NOT QUARLO_FUZZ)
      target_compile_options(${target} PRIVATE -Os)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_root})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# quarlo_program(<target> SOURCES <file>... PRIVATE <target>...): the
# program of a folder, recorded in the layers as its libraries are.
function(quarlo_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PRIVATE" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN ARG_PRIVATE " " private)
  set_property(GLOBAL APPEND PROPERTY QUARLO_LAYERS "${folder} ${target} PUBLIC PRIVATE ${private}")
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_PRIVATE})
endfunction()

# quarlo_write_layers(<file>): one line a library, in the order the folders
# were added: "<folder> <library> PUBLIC <library>... PRIVATE <library>...".
function(quarlo_write_layers file)
  get_property(layers GLOBAL PROPERTY QUARLO_LAYERS)
  list(JOIN layers "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()

# quarlo_subdirectories(<folder>...): every folder named must exist.
function(quarlo_subdirectories)
  foreach(sub ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      message(FATAL_ERROR "missing folder ${CMAKE_CURRENT_SOURCE_DIR}/${sub} (or its CMakeLists.txt)")
    endif()
    add_subdirectory(${sub})
  endforeach()
endfunction()

# quarlo_program_runtime(<target> [START_UP_ORDER <file>]): with
# QUARLO_STATIC_RUNTIME the program carries the parts of the C++ runtime it
# uses instead of loading the shared libstdc++ and libgcc_s at every start,
# and unused sections are dropped. With START_UP_ORDER (and
# QUARLO_START_UP_ORDER on) the functions the file names, those a start
# runs, are placed together, so that a start reads in their pages and not
# the whole program's: by lld (--symbol-ordering-file), where the compiler
# can link with it; elsewhere the program is linked as before.
function(quarlo_program_runtime target)
  cmake_parse_arguments(ARG "" "START_UP_ORDER" "" ${ARGN})
  if(NOT QUARLO_STATIC_RUNTIME)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  if(ARG_START_UP_ORDER AND QUARLO_START_UP_ORDER)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld QUARLO_LINKS_WITH_LLD)
    if(QUARLO_LINKS_WITH_LLD)
      # A name the file lacks, or one it has that this build has not, costs
      # only weight.
      target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:--symbol-ordering-file=${ARG_START_UP_ORDER}
                          LINKER:--no-warn-symbol-ordering)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_START_UP_ORDER})
    endif()
  endif()
endfunction()
