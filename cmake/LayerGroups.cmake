# Source groups in one direction: the engine (engine/CMakeLists.txt) and the game
# (game/CMakeLists.txt) are each built as one library per group, every group naming the groups it
# may use. scripts/check_layers.py, run by the tests, reads the table a set of groups writes and
# fails on an #include that goes to a group not allowed.
#
# A set of groups <layers> is described by variables set before its first group:
#   <layers>_SRC        the source folder
#   <layers>_PREFIX     the prefix of the library names
#   <layers>_LINK_USES  TRUE: a group's library links the libraries of the groups it uses
#   <layers>_TABLE      the table's heading
# and collects <layers>_CLAIMED (the files given a group), <layers>_GROUPS (the libraries made)
# and <layers>_TABLE (each group with the groups it uses, then its files, one a line).

# layer_group(<layers> <name> [OBJECT] [USES <groups>...] [STEMS <stems>...] [DIRS <folders>...])
# Makes the library <prefix><name> (static, or an object library) from the files named by STEMS
# (the .cpp and the .h of that name) and from every file of DIRS not yet claimed by an earlier
# group ("." is the folder itself and all below it).
function(layer_group layers name)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "OBJECT" "" "USES;STEMS;DIRS")
  set(src ${${layers}_SRC})
  set(claimed ${${layers}_CLAIMED})
  set(files)
  foreach(stem ${ARG_STEMS})
    set(found FALSE)
    foreach(ext cpp h)
      if(EXISTS ${src}/${stem}.${ext})
        list(APPEND files ${stem}.${ext})
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "group ${name}: no ${stem}.cpp or ${stem}.h in ${src}")
    endif()
  endforeach()
  foreach(dir ${ARG_DIRS})
    if(dir STREQUAL ".")
      set(patterns ${src}/*.cpp ${src}/*.h)
    else()
      set(patterns ${src}/${dir}/*.cpp ${src}/${dir}/*.h)
    endif()
    file(GLOB_RECURSE dir_files CONFIGURE_DEPENDS RELATIVE ${src} ${patterns})
    foreach(file ${dir_files})
      if(NOT file IN_LIST claimed AND NOT file IN_LIST files)
        list(APPEND files ${file})
      endif()
    endforeach()
  endforeach()
  foreach(file ${files})
    if(file IN_LIST claimed)
      message(FATAL_ERROR "${src}/${file} is listed in two groups (the second: ${name})")
    endif()
  endforeach()
  list(SORT files)
  list(TRANSFORM files PREPEND ${src}/ OUTPUT_VARIABLE paths)
  set(library ${${layers}_PREFIX}${name})
  if(ARG_OBJECT)
    add_library(${library} OBJECT ${paths})
  else()
    add_library(${library} STATIC ${paths})
  endif()
  # A group compiles as one source, or as batches of UNITY_BATCH files (PELLORAN_UNITY_BATCH): its
  # files share one parse of the headers they have in common, which is most of what a file costs to
  # compile. Names local to a file must therefore be unique within its group.
  set_target_properties(${library} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELLORAN_UNITY_BATCH})
  if(${layers}_LINK_USES)
    set(deps ${ARG_USES})
    list(TRANSFORM deps PREPEND ${${layers}_PREFIX})
    target_link_libraries(${library} PUBLIC ${deps})
  endif()
  list(JOIN ARG_USES " " uses)
  list(JOIN files "\n  " listed)
  set(${layers}_TABLE "${${layers}_TABLE}${name}: ${uses}\n  ${listed}\n" PARENT_SCOPE)
  set(${layers}_CLAIMED ${claimed} ${files} PARENT_SCOPE)
  set(${layers}_GROUPS ${${layers}_GROUPS} ${library} PARENT_SCOPE)
endfunction()
